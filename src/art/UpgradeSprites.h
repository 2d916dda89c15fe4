// The boat selection's own pictograms (more coins, share, free coins), drawn like the level's icons.
#pragma once

#include "art/Sprites.h"

#include <vector>

namespace art {

std::vector<Sprite> UpgradeSprites();

} // namespace art
