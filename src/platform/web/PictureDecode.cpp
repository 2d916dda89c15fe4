// Picture decoding: PNG on stb_image (kept static here so no other copy of it in the process can clash; its
// other decoders left out), JPEG on libjpeg-turbo. stb's own JPEG decoder in the version this game builds
// with writes and reads past its tables on damaged files (the picture fuzzer found both); libjpeg-turbo
// refuses them.
#include "platform/web/PictureDecode.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A backstop behind the header check below: stb itself refuses anything larger.
#define STBI_MAX_DIMENSIONS (1 << 20)
#include <stb_image.h>

#include <jpeglib.h>

#include <climits>
#include <csetjmp>
#include <cstdio>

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

bool IsJpeg(std::string_view inBytes)
{
    return inBytes.size() >= 3 && inBytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3);
}

// libjpeg reports a fatal error by calling back; the jump returns to DecodeJpeg with the library's words.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void OnJpegError(j_common_ptr inInfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(inInfo->err);
    (*inInfo->err->format_message)(inInfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) { } // warnings of damaged but readable files are not ours to print

// Every object with a destructor lives outside the jump's reach: declared before it, in this frame.
bool DecodeJpeg(std::string_view inBytes, const PictureLimits& inLimits, Picture& outPicture, std::string& outError)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    const std::string allowed = std::to_string(inLimits.maxSide) + "x" + std::to_string(inLimits.maxSide) + " allowed";
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        outPicture = {};
        outError = std::string("the picture could not be decoded (") + errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(inBytes.data()), static_cast<unsigned long>(inBytes.size()));
    jpeg_read_header(&info, TRUE);
    const uint32_t w = info.image_width, h = info.image_height;
    if (w == 0 || h == 0 || w > uint32_t(inLimits.maxSide) || h > uint32_t(inLimits.maxSide)) {
        jpeg_destroy_decompress(&info);
        outError = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than the " + allowed;
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_width != w || info.output_height != h || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        outError = "the picture's size changed while it was decoded";
        return false;
    }
    outPicture.rgba.resize(size_t(w) * size_t(h) * 4);
    while (info.output_scanline < h) {
        JSAMPROW row = outPicture.rgba.data() + size_t(info.output_scanline) * size_t(w) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    outPicture.width = int(w);
    outPicture.height = int(h);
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
    if (IsJpeg(inBytes))
        return DecodeJpeg(inBytes, inLimits, outPicture, outError);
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
