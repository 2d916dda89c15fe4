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
#include <vector>

namespace eng {

constexpr int cAtlasSize = 2048;
constexpr int cAtlasPad = 16;     // repeated edge pixels on each side of a picture, at level 0
constexpr int cAtlasAlign = 16;   // 2 to the number of levels past the first
constexpr int cAtlasExactAlign = 4; // what a picture's sides must be multiples of
constexpr int cAtlasLevels = 5;   // mip levels 0..4
constexpr int cAtlasMaxSide = 512; // bigger pictures keep their own texture only

// Whether a picture of this size can go in.
bool AtlasTakes(int inWidth, int inHeight);

// Shelf packing of cells into the atlas, in the order pictures arrive; space comes back only with Reset.
class AtlasPacker
{
public:
	// The cell corner for a picture of inWidth × inHeight (padding added here); false when it does not fit or
	// AtlasTakes refuses it.
	bool Place(int inWidth, int inHeight, glm::ivec2& outCorner);
	void Reset();

private:
	int mShelfY = 0;      // bottom of the open shelf
	int mShelfHeight = 0;
	int mX = 0;           // next free x on the open shelf
};

// The cell's size for a picture of inWidth × inHeight.
glm::ivec2 AtlasCellSize(int inWidth, int inHeight);

// The cell's cAtlasLevels mip levels for a picture the atlas takes (inRgba in the texture's row order).
std::vector<std::vector<uint8_t>> AtlasCellLevels(const uint8_t* inRgba, int inWidth, int inHeight);

// Where a picture's uv rect (u, v, width, height) lies in the atlas, for a picture whose cell corner is
// inCorner.
glm::vec4 AtlasUvRect(glm::ivec2 inCorner, glm::ivec2 inSize, const glm::vec4& inUvRect);

} // namespace eng
