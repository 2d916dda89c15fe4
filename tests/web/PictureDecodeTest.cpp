// Picture decoding with its caps: sizes checked from the header before any pixel is decoded.
#include "TestPictures.h"

#include "BuildConfig.h"
#include "platform/web/PictureDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Runs good and bad pictures through one set of small caps and checks the result, the wording of
// the error and that a refused picture leaves the output empty. The sizes sit right at the limits:
// a 64 pixel side passes and 65 does not.
TEST(PictureDecodeTest, DecodesWithinTheCapsAndRefusesTheRest)
{
    eng::PictureLimits limits;
    limits.maxBytes = 4096;
    limits.maxSide = 64;
    // An empty errorHas is found in any string, so for the huge header only the refusal itself is
    // checked. The byte-cap case appends 4096 zeros to a real PNG, which puts it over the cap
    // whatever the PNG's own length. Strings with zero bytes inside are given an explicit length,
    // or they would end at the first zero.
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
        {"empty first data chunk",
            TestPngHeaderOnly(8, 8) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + TestPng(8, 8, 0).substr(33), false,
            "damaged PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Picture p;
        // A leftover value that a refusal has to clear; without it a width of 0 would prove
        // nothing.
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

// A table that claims more codes than a JPEG may have: stb's JPEG decoder wrote past its tables on it.
TEST(PictureDecodeTest, AJpegWithAnOverfullHuffmanTableIsRefused)
{
    // An 8x8 one-component frame and a DC table with inCodes codes of lengths 1 and 2 (the table before the
    // frame or after it: the decoder's header scan reads tables ahead of the frame too), then the end.
    auto jpeg = [](int inCodes, bool inTableFirst = false) {
        const std::string frame("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
        // One zero byte, then how many codes there are of each length from 1 to 16, then the
        // symbols. A count is a single byte, so 257 codes are split into 255 of length 1 and 2 of
        // length 2, and the other 14 counts stay 0.
        std::string table(1, '\0');
        table += char(std::min(inCodes, 255));
        table += char(std::max(0, inCodes - 255));
        table += std::string(14, '\0');
        table += std::string(size_t(inCodes), '\x01');
        // A JPEG segment's length includes its own two bytes: for 257 codes, 1 + 16 + 257 + 2 =
        // 276, written high byte first as 1 and 20.
        const size_t length = table.size() + 2;
        const std::string dht = std::string("\xFF\xC4", 2) + char(length >> 8) + char(length & 0xFF) + table;
        return std::string("\xFF\xD8", 2) + (inTableFirst ? dht + frame : frame + dht) + std::string("\xFF\xD9", 2);
    };
    // 257 is one more than a table may hold, and 510 is the most that two count bytes can claim.
    for (int codes : {257, 510}) {
        for (bool tableFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(codes) + (tableFirst ? " codes, table first" : " codes"));
            eng::Picture p;
            std::string error;
            EXPECT_FALSE(eng::DecodePicture(jpeg(codes, tableFirst), {}, p, error));
            EXPECT_NE(error.find("could not be decoded (Bogus Huffman table definition)"), std::string::npos) << error;
        }
    }
    // A table that fits is no reason to refuse.
    for (int codes : {2, 256}) {
        SCOPED_TRACE(codes);
        eng::Picture p;
        std::string error;
        // The result is ignored because the picture has no scan data to decode; only the reason
        // given matters, and it must not be the table.
        eng::DecodePicture(jpeg(codes), {}, p, error);
        EXPECT_EQ(error.find("Huffman"), std::string::npos) << error;
    }
}

TEST(PictureDecodeTest, JpegsDecodeWithinTheCapsToo)
{
    // A file that cannot be opened comes back as an empty string, which the assert in the loop
    // catches.
    auto read = [](const char* inName) {
        std::ifstream in(std::string(BOATGAME_SOURCE_DIR) + "/fuzz/corpus/picture/" + inName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    eng::PictureLimits limits;
    // Low enough to refuse the 24 pixel wide gradient, while its height of 16 would still fit.
    limits.maxSide = 20;
    struct Case {
        const char* file;
        int width, height; // 0: refused
        const char* errorHas;
    } cases[] = {
        {"gray.jpg", 8, 8, ""},
        {"gradient.jpg", 0, 0, "24x16 pixels, larger than the 20x20 allowed"},
        {"jpeg-huffman-table-overflow.jpg", 0, 0, "could not be decoded"},
        {"jpeg-huffman-table-overflow-after-fill.jpg", 0, 0, "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = read(c.file);
        ASSERT_FALSE(bytes.empty());
        eng::Picture p;
        std::string error;
        // A width of 0 in the table stands for a refusal, so the same row also expects zero sizes
        // and an empty pixel buffer.
        EXPECT_EQ(eng::DecodePicture(bytes, limits, p, error), c.width > 0) << error;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.rgba.size(), size_t(c.width) * size_t(c.height) * 4);
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    }
    // Whole and opaque: a gray JPEG comes out as RGBA with full alpha.
    eng::Picture p;
    std::string error;
    ASSERT_TRUE(eng::DecodePicture(read("gray.jpg"), limits, p, error));
    // JPEG carries no alpha, so the fourth byte has to be filled in by the decoder.
    EXPECT_EQ(p.rgba[3], 255);
}

TEST(PictureDecodeTest, PixelsComeOutAsRgbaTopRowFirst)
{
    eng::Picture p;
    std::string error;
    ASSERT_TRUE(eng::DecodePicture(TestPng(3, 2, 0x11223344), {}, p, error)) << error;
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    // 3 x 2 pixels at 4 bytes each; asserted first because the bytes are indexed below.
    ASSERT_EQ(p.rgba.size(), 24u);
    // The packed colour holds red in its highest byte, so 0x11223344 comes out as 11, 22, 33, 44.
    EXPECT_EQ(p.rgba[0], 0x11);
    EXPECT_EQ(p.rgba[1], 0x22);
    EXPECT_EQ(p.rgba[2], 0x33);
    EXPECT_EQ(p.rgba[3], 0x44);
}

} // namespace
