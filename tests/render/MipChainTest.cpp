// Mipmap levels made on the CPU: each pixel the rounded mean of the pixels it covers, odd sides repeat their edge.
#include "platform/render/gpu/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// Each side is halved and rounded down but never falls below one, and the channels are averaged
// separately. A side of one has no second pixel to pair with, so its only row or column is used
// twice.
TEST(MipChain, HalvesByTheMeanOfTheCoveredPixels)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> rgba;
        int outWidth, outHeight;
        std::vector<uint8_t> expected;
    };
    // In the first row red sums to 5, and 5 / 4 = 1.25 gives 1, while green sums to 42, and 10.5
    // rounds up to 11. In the 3x1 row the result 50 is the mean of 0 and 100.
    const Case cases[] = {
        {"2x2 to 1x1, rounded", 2, 2, {0, 10, 255, 255, 1, 10, 255, 0, 2, 11, 0, 255, 2, 11, 0, 0}, 1, 1, {1, 11, 128, 128}},
        {"4x1 keeps its one row", 4, 1, {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 250, 0, 0, 0}, 2, 1,
            {50, 0, 0, 0, 225, 0, 0, 0}},
        {"3x1: the last column repeats", 3, 1, {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0}, 1, 1, {50, 0, 0, 0}},
        {"1x3 stops at one column", 1, 3, {40, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 9}, 1, 1, {60, 0, 0, 0}},
        {"1x1 stays", 1, 1, {7, 8, 9, 10}, 1, 1, {7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        // Both sizes are outputs, filled in by HalveRgba.
        int w = 0, h = 0;
        std::vector<uint8_t> out = HalveRgba(c.rgba.data(), c.width, c.height, w, h);
        EXPECT_EQ(w, c.outWidth) << c.what;
        EXPECT_EQ(h, c.outHeight) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

} // namespace
} // namespace eng
