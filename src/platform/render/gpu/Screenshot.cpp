// Reading the framebuffer back into an image, top row first, and writing it as a PNG.
#include "platform/render/gpu/Screenshot.h"

#include "platform/base/Files.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace eng {

RgbImage ReadFramebuffer(glm::ivec4 inRect)
{
    RgbImage image;
    if (inRect.z <= 0 || inRect.w <= 0)
        return image;
    image.width = inRect.z;
    image.height = inRect.w;
    std::vector<uint8_t> rgba(size_t(image.width) * size_t(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(inRect.x, inRect.y, inRect.z, inRect.w, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    // GL's rows run bottom to top; pictures run top to bottom. Alpha is dropped: the screen is opaque.
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = rgba.data() + size_t(image.height - 1 - y) * size_t(image.width) * 4;
        uint8_t* dst = image.pixels.data() + size_t(y) * size_t(image.width) * 3;
        for (int x = 0; x < image.width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return image;
}

bool WritePng(const std::string& inPath, const RgbImage& inImage, std::string* outError)
{
    auto fail = [&](const std::string& inWhy) {
        if (outError != nullptr)
            *outError = "screenshot \"" + inPath + "\": " + inWhy;
        return false;
    };
    if (inPath.empty())
        return fail("no file name given");
    if (inImage.width <= 0 || inImage.height <= 0 || inImage.pixels.size() != size_t(inImage.width) * size_t(inImage.height) * 3)
        return fail("no picture to write");
    // Encoded in memory, then written whole beside the target and renamed: a full disk or an odd target
    // (a device, a pipe, a file under /proc) fails here and leaves no half picture.
    std::string png;
    auto append = [](void* ioContext, void* inData, int inSize) {
        static_cast<std::string*>(ioContext)->append(static_cast<const char*>(inData), size_t(inSize));
    };
    if (stbi_write_png_to_func(append, &png, inImage.width, inImage.height, 3, inImage.pixels.data(), inImage.width * 3) == 0)
        return fail("the picture could not be encoded");
    std::string why;
    if (!base::WriteFileAtomically(inPath, png, why))
        return fail("cannot write the file (" + why + ")");
    return true;
}

} // namespace eng
