// Fuzz target: a downloaded picture. It decodes to exactly what its header promised, inside the caps, or is
// refused with a reason and no pixels.
#include "FuzzTarget.h"

#include "platform/web/PictureDecode.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool inHolds, const char* inWhat)
{
    if (!inHolds) {
        std::fprintf(stderr, "picture fuzz: %s\n", inWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    eng::PictureLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxSide = 1024; // small enough that every decode stays quick
    eng::Picture picture;
    std::string error;
    const bool ok = eng::DecodePicture(std::string_view(reinterpret_cast<const char*>(inData), inSize), limits, picture, error);
    if (ok) {
        Check(picture.width > 0 && picture.height > 0, "a decoded picture has pixels");
        Check(picture.width <= limits.maxSide && picture.height <= limits.maxSide, "a decoded picture is inside the caps");
        Check(picture.rgba.size() == size_t(picture.width) * size_t(picture.height) * 4, "four bytes a pixel");
    } else {
        Check(!error.empty(), "a refused picture says why");
        Check(picture.width == 0 && picture.height == 0 && picture.rgba.empty(), "a refused picture has no pixels");
    }
    return 0;
}
