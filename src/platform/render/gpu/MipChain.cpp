// Mipmap levels made on the CPU and uploaded level by level.
#include "platform/render/gpu/MipChain.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace eng {

// Builds smaller copies of a picture by averaging blocks of pixels and hands them to GL.
// UploadMipLevels makes each level from the one before, through HalveRgba, until both sides are 1.
// With no source picture it only allocates the levels.
std::vector<uint8_t> HalveRgba(const uint8_t* inRgba, int inWidth, int inHeight, int& outWidth, int& outHeight)
{
    outWidth = std::max(1, inWidth / 2);
    outHeight = std::max(1, inHeight / 2);
    std::vector<uint8_t> out(size_t(outWidth) * size_t(outHeight) * 4);
    // Clamping matters when a side is 1: x = 0 asks for columns 0 and 1, and both read column 0.
    const auto at = [&](int inX, int inY) {
        return inRgba + (size_t(std::min(inY, inHeight - 1)) * size_t(inWidth) + size_t(std::min(inX, inWidth - 1))) * 4;
    };
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            const uint8_t* a = at(2 * x, 2 * y);
            const uint8_t* b = at(2 * x + 1, 2 * y);
            const uint8_t* c = at(2 * x, 2 * y + 1);
            const uint8_t* d = at(2 * x + 1, 2 * y + 1);
            uint8_t* o = out.data() + (size_t(y) * size_t(outWidth) + size_t(x)) * 4;
            // Adding 2 rounds to nearest: a sum of 10 gives 3, not 2.
            for (int k = 0; k < 4; ++k)
                o[k] = uint8_t((unsigned(a[k]) + b[k] + c[k] + d[k] + 2) / 4);
        }
    return out;
}

void UploadMipLevels(const uint8_t* inLevel0, int inWidth, int inHeight)
{
    std::vector<uint8_t> level;
    const uint8_t* source = inLevel0;
    int w = inWidth, h = inHeight;
    for (int n = 1; w > 1 || h > 1; ++n) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        if (source != nullptr) {
            // source may point into level, which is replaced only after the new picture is
            // complete; the pointer must then be taken again.
            level = HalveRgba(source, w, h, nw, nh);
            source = level.data();
        }
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, source);
        w = nw;
        h = nh;
    }
}

} // namespace eng
