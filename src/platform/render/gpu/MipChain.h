// Mipmap levels made on the CPU. On software GL a mipmap pass on the GPU compiles a blit shader first, which
// costs about a tenth of a second at start-up; halving a few small pictures here costs well under a millisecond.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// The next level of an RGBA8 picture (rows in either order): each pixel is the rounded mean of the 2×2 pixels
// it covers, the last row or column repeated where a side is odd. Sizes halve and stop at 1.
std::vector<uint8_t> HalveRgba(const uint8_t* inRgba, int inWidth, int inHeight, int& outWidth, int& outHeight);

// Uploads levels 1 and on, down to 1×1, of the GL texture bound to GL_TEXTURE_2D whose level 0 is inLevel0
// (inWidth × inHeight RGBA8; null: levels without contents).
void UploadMipLevels(const uint8_t* inLevel0, int inWidth, int inHeight);

} // namespace eng
