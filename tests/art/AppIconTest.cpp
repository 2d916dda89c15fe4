// The application icon at every theme size: square, transparent outside its rounded tile, and still showing
// the sea, the sky and the red hull at 16 pixels.
#include "art/AppIcon.h"

#include <gtest/gtest.h>

namespace {

int CountWhere(const art::Sprite& inIcon, bool (*inTest)(glm::vec4))
{
    int n = 0;
    for (int y = 0; y < inIcon.height; ++y)
        for (int x = 0; x < inIcon.width; ++x)
            n += inTest(inIcon.At(x, y)) ? 1 : 0;
    return n;
}

// Blue separates the two: below 0.85 can be sea, above it can be sky, so no pixel counts as both.
bool Sea(glm::vec4 c) { return c.a > 0.99f && c.b > c.r + 0.3f && c.b < 0.85f; }
bool Sky(glm::vec4 c) { return c.a > 0.99f && c.b > 0.85f && c.r > 0.35f; }
bool Hull(glm::vec4 c) { return c.a > 0.99f && c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }

TEST(AppIconTest, EverySizeShowsTheBoatOnTheSeaOnARoundedTile)
{
    // Pins both ends of the size list, so the loop is known to include the 16 pixel icon, where
    // detail is hardest to keep.
    ASSERT_EQ(art::AppIconSizes().front(), 16);
    ASSERT_EQ(art::AppIconSizes().back(), 512);
    for (int size : art::AppIconSizes()) {
        SCOPED_TRACE(size);
        const art::Sprite icon = art::PaintAppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.rgba.size(), size_t(size) * size_t(size) * 4);
        // The corner pixels lie outside the rounded tile, so an icon painted as a full square
        // fails here.
        for (glm::ivec2 corner :
            {glm::ivec2(0, 0), glm::ivec2(size - 1, 0), glm::ivec2(0, size - 1), glm::ivec2(size - 1, size - 1)})
            EXPECT_LT(icon.At(corner.x, corner.y).a, 0.05f) << "corner " << corner.x << "," << corner.y;
        EXPECT_GT(icon.At(size / 2, size / 2).a, 0.99f) << "the tile is opaque";
        // Shares of the area make one limit fit all sizes. At 16 pixels the area is 256, so the
        // sea needs at least 26 pixels, the sky 13 and the hull 8.
        const float area = float(size * size);
        EXPECT_GT(float(CountWhere(icon, Sea)) / area, 0.10f) << "the sea";
        EXPECT_GT(float(CountWhere(icon, Sky)) / area, 0.05f) << "the sky";
        EXPECT_GT(float(CountWhere(icon, Hull)) / area, 0.03f) << "the red hull";
    }
}

} // namespace
