// The game's application icon (desktop menus, the window list, the package), painted by code at any size.
#pragma once
#include "art/Sprites.h"

#include <vector>

namespace art {

// The usual icon theme sizes, in pixels: 16 to 512.
const std::vector<int>& AppIconSizes();

// A boat on the sea under a low sun, on a rounded tile, inSize × inSize; painted at each size rather than
// scaled, so small ones stay sharp. Corners outside the tile are transparent.
Sprite PaintAppIcon(int inSize);

} // namespace art
