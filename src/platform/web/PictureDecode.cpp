// Picture decoding on stb_image, kept static here so no other copy of it in the process can clash. Only the
// two formats pictures come in are compiled; fewer decoders, less to go wrong on a hostile file.
#include "platform/web/PictureDecode.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A backstop behind the header check below: stb itself refuses anything larger.
#define STBI_MAX_DIMENSIONS (1 << 20)
#include <stb_image.h>

#include <climits>

namespace eng {

namespace {

// The size a PNG's first chunk announces (big-endian width and height right after the signature and "IHDR").
bool PngHeaderSize(std::string_view inBytes, uint32_t& outWidth, uint32_t& outHeight)
{
    static constexpr std::string_view cStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    if (inBytes.size() < 24 || inBytes.substr(0, 16) != cStart)
        return false;
    auto read = [&](size_t inAt) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | uint8_t(inBytes[inAt + i]);
        return v;
    };
    outWidth = read(16);
    outHeight = read(20);
    return true;
}

// stb copies a PNG's first data chunk into a buffer it has not made yet when that chunk is empty (a copy
// of nothing from a null pointer: undefined, if harmless in practice). No encoder writes such a file.
bool PngFirstDataHasBytes(std::string_view inBytes)
{
    uint32_t w = 0, h = 0;
    if (!PngHeaderSize(inBytes, w, h))
        return true; // not a PNG
    auto read = [&](size_t inAt) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | (inAt + i < inBytes.size() ? uint8_t(inBytes[inAt + i]) : 0u);
        return v;
    };
    for (size_t at = 8; at + 8 <= inBytes.size();) {
        const uint32_t length = read(at);
        if (inBytes.substr(at + 4, 4) == "IDAT")
            return length > 0;
        if (length > inBytes.size())
            return true; // stb stops at this chunk itself
        at += 12 + size_t(length);
    }
    return true;
}

// A JPEG Huffman table holds at most 256 codes. The stb_image this game is built with trusts the counts a
// file gives and writes past its tables when they add up to more, so every table a file could define is
// checked first. Each 0xFF 0xC4 pair is read as a table definition, wherever it stands: stb finds markers
// the same way, and a false alarm inside other data only refuses an odd picture.
bool JpegTablesFit(std::string_view inBytes)
{
    auto at = [&](size_t inIndex) { return inIndex < inBytes.size() ? uint8_t(inBytes[inIndex]) : 0u; };
    // A JPEG as stb tells one: a start marker, after any number of 0xFF fill bytes.
    size_t start = 0;
    while (at(start) == 0xFF)
        ++start;
    if (start == 0 || at(start) != 0xD8)
        return true; // not a JPEG
    for (size_t p = start + 1; p + 1 < inBytes.size(); ++p) {
        if (at(p) != 0xFF || at(p + 1) != 0xC4)
            continue;
        long left = long(at(p + 2) << 8 | at(p + 3)) - 2;
        size_t table = p + 4;
        while (left > 0 && table < inBytes.size()) {
            size_t codes = 0;
            for (size_t i = 1; i <= 16; ++i)
                codes += at(table + i);
            if (codes > 256)
                return false;
            table += 17 + codes;
            left -= long(17 + codes);
        }
    }
    return true;
}

} // namespace

bool DecodePicture(std::string_view inBytes, const PictureLimits& inLimits, Picture& outPicture, std::string& outError)
{
    outPicture = {};
    if (inBytes.size() > inLimits.maxBytes || inBytes.size() > size_t(INT_MAX)) {
        outError = "the picture is " + std::to_string(inBytes.size()) + " bytes, more than the "
            + std::to_string(inLimits.maxBytes) + " allowed";
        return false;
    }
    // Before stb reads anything: even its header scan builds the tables.
    if (!JpegTablesFit(inBytes)) {
        outError = "the picture is a damaged JPEG (a Huffman table with more than 256 codes)";
        return false;
    }
    if (!PngFirstDataHasBytes(inBytes)) {
        outError = "the picture is a damaged PNG (its first data chunk is empty)";
        return false;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(inBytes.data());
    const int length = int(inBytes.size());
    int w = 0, h = 0, channels = 0;
    const std::string allowed = std::to_string(inLimits.maxSide) + "x" + std::to_string(inLimits.maxSide) + " allowed";
    if (inBytes.empty() || !stbi_info_from_memory(bytes, length, &w, &h, &channels)) {
        // stb refuses a PNG header past its own limits as if it were no picture; say what it is.
        uint32_t pw = 0, ph = 0;
        if (PngHeaderSize(inBytes, pw, ph) && (pw > uint32_t(inLimits.maxSide) || ph > uint32_t(inLimits.maxSide)))
            outError = "the picture is " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels, larger than the " + allowed;
        else
            outError = "the picture is not a PNG or JPEG file that can be read";
        return false;
    }
    if (w <= 0 || h <= 0 || w > inLimits.maxSide || h > inLimits.maxSide) {
        outError = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than the " + allowed;
        return false;
    }
    int dw = 0, dh = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &dw, &dh, &channels, 4);
    if (pixels == nullptr) {
        const char* why = stbi_failure_reason();
        outError = std::string("the picture could not be decoded (") + (why ? why : "unknown reason") + ")";
        return false;
    }
    // The pixels must be what the header said, or the caps above meant nothing.
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        outError = "the picture's size changed while it was decoded";
        return false;
    }
    outPicture.width = w;
    outPicture.height = h;
    outPicture.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace eng
