// The level's display and panel pictures, drawn by code; BuildSprites adds them to the UI's own.
#pragma once

#include "art/Sprites.h"

#include <vector>

namespace art {

std::vector<Sprite> LevelSprites();

} // namespace art
