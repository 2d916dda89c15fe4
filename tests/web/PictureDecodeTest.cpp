// Picture decoding with its caps: sizes checked from the header before any pixel is decoded.
#include "TestPictures.h"

#include "platform/web/PictureDecode.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureDecodeTest, DecodesWithinTheCapsAndRefusesTheRest)
{
    eng::PictureLimits limits;
    limits.maxBytes = 4096;
    limits.maxSide = 64;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        const char* errorHas;
    } cases[] = {
        {"good", TestPng(3, 2, 0x11223344), true, ""},
        {"widest", TestPng(64, 1, 0xFFFFFFFF), true, ""},
        {"too wide", TestPng(65, 1, 0xFFFFFFFF), false, "65x1 pixels, larger than the 64x64 allowed"},
        {"too tall by header", TestPngHeaderOnly(1, 1u << 30), false, "larger than"},
        {"zero wide", TestPngHeaderOnly(0, 5), false, "not a PNG or JPEG"},
        {"huge by header", TestPngHeaderOnly(0xFFFFFFFFu, 0xFFFFFFFFu), false, ""},
        {"too many bytes", TestPng(2, 2, 0) + std::string(4096, '\0'), false, "more than the 4096 allowed"},
        {"empty", "", false, "not a PNG or JPEG"},
        {"text", "GIF89a not really", false, "not a PNG or JPEG"},
        {"header only", TestPngHeaderOnly(8, 8), false, "could not be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Picture p;
        p.width = 99;
        std::string error;
        EXPECT_EQ(eng::DecodePicture(c.bytes, limits, p, error), c.ok) << error;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        if (!c.ok) {
            EXPECT_EQ(p.width, 0);
            EXPECT_TRUE(p.rgba.empty());
        }
    }
}

TEST(PictureDecodeTest, PixelsComeOutAsRgbaTopRowFirst)
{
    eng::Picture p;
    std::string error;
    ASSERT_TRUE(eng::DecodePicture(TestPng(3, 2, 0x11223344), {}, p, error)) << error;
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    ASSERT_EQ(p.rgba.size(), 24u);
    EXPECT_EQ(p.rgba[0], 0x11);
    EXPECT_EQ(p.rgba[1], 0x22);
    EXPECT_EQ(p.rgba[2], 0x33);
    EXPECT_EQ(p.rgba[3], 0x44);
}

} // namespace
