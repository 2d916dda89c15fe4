// One texture holding the small mipmapped pictures the UI draws, so neighbouring quads of different pictures
// share a draw with the plain UI program (a program that picks among several textures is far slower on software
// GL). Each picture sits in a cell, its corner on a multiple of cAtlasAlign; each of the atlas's levels holds the
// picture's own level with that level's edges repeated around it, so sampling reads what the picture's own
// clamped texture gives, for as many levels as the picture's sides halve evenly (the atlas keeps cAtlasLevels;
// past them it stays at its last). Sides must halve evenly at least twice (pictures shown at a quarter of their
// size or more are exact); other sizes keep their own texture only.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// The atlas's size where the GL allows it (GLES 3.0 promises 2048 only; the width is cut to what it offers).
// Pages of memory no picture touches are never used.
constexpr glm::ivec2 cAtlasSize{4096, 2048};
constexpr int cAtlasPad = 16; // repeated edge pixels on each side of a picture, at level 0
constexpr int cAtlasAlign = 16; // 2 to the number of levels past the first
constexpr int cAtlasExactAlign = 4; // what a picture's sides must be multiples of
constexpr int cAtlasLevels = 5; // mip levels 0..4
constexpr int cAtlasMaxSide = 512; // bigger pictures keep their own texture only

// Whether a picture of this size can go in.
bool AtlasTakes(int inWidth, int inHeight);

// Shelf packing of cells into the atlas, in the order pictures arrive (each on the shelf whose height fits it
// best). A freed cell is used again by a picture of the same cell size; Reset frees everything.
class AtlasPacker {
public:
    explicit AtlasPacker(glm::ivec2 inSize = cAtlasSize)
        : mSize(inSize)
    {
    }
    glm::ivec2 Size() const { return mSize; }

    // The cell corner for a picture of inWidth × inHeight (padding added here); false when it does not fit or
    // AtlasTakes refuses it.
    bool Place(int inWidth, int inHeight, glm::ivec2& outCorner);
    void Free(glm::ivec2 inCorner, int inWidth, int inHeight);
    void Reset();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0; // next free x
    };
    glm::ivec2 mSize;
    std::vector<Shelf> mShelves;
    int mTop = 0; // bottom of the space no shelf has taken yet
    std::vector<std::pair<glm::ivec2, glm::ivec2>> mFreed; // corner, cell size
};

// The cell's size for a picture of inWidth × inHeight.
glm::ivec2 AtlasCellSize(int inWidth, int inHeight);

// The cell's cAtlasLevels mip levels for a picture the atlas takes (inRgba in the texture's row order).
std::vector<std::vector<uint8_t>> AtlasCellLevels(const uint8_t* inRgba, int inWidth, int inHeight);

// Where a picture's uv rect (u, v, width, height) lies in an atlas of inAtlasSize, for a picture of inSize whose
// cell corner is inCorner.
glm::vec4 AtlasUvRect(glm::ivec2 inAtlasSize, glm::ivec2 inCorner, glm::ivec2 inSize, const glm::vec4& inUvRect);

} // namespace eng
