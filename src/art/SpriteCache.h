// The UI's pictures kept in the data folder's cache, so a start does not draw them all again by code. A cached
// copy is used only when this very build drew it and it is whole: any change to the library that draws them,
// a cut-off or altered file, and the pictures are drawn again and the file replaced.
#pragma once
#include "art/Sprites.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art {

// The file in inCacheDir the pictures are kept in.
std::filesystem::path SpriteCacheFile(const std::filesystem::path& inCacheDir);

// Every picture of BuildSprites: read from the cache when it holds a whole copy made by this build, else drawn
// and written there (through a temporary file renamed into place, so a crash or a second copy of the game
// never leaves half a file). An empty inCacheDir only draws. A cache that cannot be read or written is reported
// once and costs nothing but the drawing. outFromCache, when given, tells which way they came.
std::vector<Sprite> CachedSprites(const std::filesystem::path& inCacheDir, bool* outFromCache = nullptr);

// What identifies the build that draws the pictures (its linker build id); empty when it cannot be told,
// and then nothing is cached.
std::string SpriteBuildKey();

} // namespace art
