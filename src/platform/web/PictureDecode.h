// Pictures from outside (downloads) turned into RGBA pixels: PNG and JPEG only, with caps on the bytes and on
// the size the header announces, checked before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PictureLimits {
    size_t maxBytes = 8u << 20;
    int maxSide = 4096; // width and height each
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width × height × 4, top row first
};

// False with outError saying why (too many bytes, too large, not a PNG or JPEG, damaged); outPicture is then empty.
bool DecodePicture(std::string_view inBytes, const PictureLimits& inLimits, Picture& outPicture, std::string& outError);

} // namespace eng
