// Picture files for tests, made in memory: a real PNG of given pixels, and PNG headers that claim any size.
#pragma once

#include <cstdint>
#include <string>

// A valid, uncompressed PNG of inWidth × inHeight pixels, each pixel inRgba (0xRRGGBBAA).
std::string TestPng(int inWidth, int inHeight, uint32_t inRgba);
// Only the signature and a header chunk announcing the size: what a reader sees before any pixel.
std::string TestPngHeaderOnly(uint32_t inWidth, uint32_t inHeight);
