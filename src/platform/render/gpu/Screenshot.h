// Reading the framebuffer back into an image, top row first, and writing it as a PNG.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // RGB, top row first
};

// Reads the given pixel rect of the bound framebuffer. Needs a current GL context.
RgbImage ReadFramebuffer(glm::ivec4 inRect);

// False with a reason when the image is empty or the file cannot be written.
bool WritePng(const std::string& inPath, const RgbImage& inImage, std::string* outError);

} // namespace eng
