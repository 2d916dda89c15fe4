// PNG reading for the picture tests; stb is static here so it can never clash with another module's copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "PngRead.h"

#include <cstdlib>

bool ReadPng(const std::string& inPath, Picture& outPicture)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(inPath.c_str(), &w, &h, &n, 3);
    if (data == nullptr)
        return false;
    outPicture.width = w;
    outPicture.height = h;
    outPicture.rgb.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return true;
}

int Picture::Differences(const Picture& inOther, int inTolerance) const
{
    if (width != inOther.width || height != inOther.height)
        return width * height;
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(rgb[i + c]) - int(inOther.rgb[i + c])) > inTolerance) {
                ++n;
                break;
            }
    return n;
}
