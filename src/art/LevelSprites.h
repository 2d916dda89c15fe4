// The level's display and panel pictures, drawn by code; BuildSprites adds them to the UI's own.
#pragma once

#include "art/Sprites.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace art {

std::vector<Sprite> LevelSprites();

// The same styles for the other screens' pictures: a panel board of the given size, and a white pictogram on
// a 128 x 128 picture from its signed distance in pixels (y down), with the level icons' thin outline.
Sprite PanelBoardSprite(const std::string& inName, int inW, int inH);
Sprite PictogramSprite(const std::string& inName, const std::function<float(glm::vec2)>& inShape);

} // namespace art
