// Every clip and controller by name, filled by the game's content code before scenes load.
#pragma once

#include "platform/anim/AnimClip.h"
#include "platform/anim/AnimController.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

namespace AnimLibrary {
// Registers or replaces by name. An animator keeps what it found when it bound its controller, so a
// replacement reaches animators that bind afterwards.
void AddClip(AnimClip inClip);
void AddController(AnimControllerDesc inController);
// Null when the name is unknown.
std::shared_ptr<const AnimClip> FindClip(const std::string& inName);
std::shared_ptr<const AnimControllerDesc> FindController(const std::string& inName);
std::vector<std::string> ControllerNames();
} // namespace AnimLibrary

} // namespace eng
