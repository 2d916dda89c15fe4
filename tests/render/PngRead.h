// The picture tests' one PNG reader: pixels for checks, with y counted from the bottom like the UI's coordinates.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // top row first

    glm::ivec3 At(int inX, int inYFromBottom) const
    {
        size_t i = (size_t(height - 1 - inYFromBottom) * size_t(width) + size_t(inX)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Pixels of the rect (x, y from the bottom, width, height) for which inTest holds.
    template <class F> int Count(int inX, int inY, int inW, int inH, F&& inTest) const
    {
        int n = 0;
        for (int y = inY; y < inY + inH; ++y)
            for (int x = inX; x < inX + inW; ++x)
                n += inTest(At(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels that differ from inOther by more than inTolerance in some channel.
    int Differences(const Picture& inOther, int inTolerance = 8) const;
};

bool ReadPng(const std::string& inPath, Picture& outPicture);
