// The menu screens' pictures drawn by code: their icons, the level buttons' unlocked and locked faces, the
// light behind the play button (and its turning), and the boards of their panels.
#pragma once

#include "art/Sprites.h"

#include <vector>

namespace art {

std::vector<Sprite> MenuSprites();

// The animation controller "MenuPlayLight" (no parameters): the play button's light turning.
void InstallMenuAnimations();

} // namespace art
