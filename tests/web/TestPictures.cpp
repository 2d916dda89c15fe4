// PNG files by hand: stored (uncompressed) deflate blocks inside a zlib stream, with the CRCs and Adler sum.
#include "TestPictures.h"

#include <algorithm>
#include <vector>

namespace {

// Builds PNG bytes in memory without a compressor. Pixel rows are gathered raw, wrapped in stored
// deflate blocks between a zlib header and an Adler-32 sum, and that stream becomes the IDAT chunk
// between IHDR and IEND. All three chunks pass through one helper that adds the length and CRC.
uint32_t Crc(const std::string& inData)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : inData) {
        c ^= byte;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::string& ioOut, uint32_t inValue)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        ioOut += char((inValue >> shift) & 0xFF);
}

void Chunk(std::string& ioOut, const char* inType, const std::string& inData)
{
    Put32(ioOut, uint32_t(inData.size()));
    // The CRC covers the type and the data but not the length, so these two are joined first.
    // Exactly four characters of inType are read.
    const std::string typed = std::string(inType, 4) + inData;
    ioOut += typed;
    Put32(ioOut, Crc(typed));
}

std::string Header(uint32_t inWidth, uint32_t inHeight)
{
    std::string ihdr;
    Put32(ihdr, inWidth);
    Put32(ihdr, inHeight);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter set, not interlaced
    std::string out = "\x89PNG\r\n\x1a\n";
    Chunk(out, "IHDR", ihdr);
    return out;
}

} // namespace

std::string TestPngHeaderOnly(uint32_t inWidth, uint32_t inHeight) { return Header(inWidth, inHeight); }

std::string TestPng(int inWidth, int inHeight, uint32_t inRgba)
{
    std::string raw;
    for (int y = 0; y < inHeight; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < inWidth; ++x)
            Put32(raw, inRgba);
    }
    std::string z = "\x78\x01";
    // A stored block's length field has 16 bits, so 70000 raw bytes become blocks of 65535 and
    // 4465. Testing at == 0 gives empty data its one final block.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n >= raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        // The length again with its bits inverted, which inflaters compare with the first.
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // Big-endian, unlike the block lengths above.
    Put32(z, (b << 16) | a);
    std::string out = Header(uint32_t(inWidth), uint32_t(inHeight));
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return out;
}
