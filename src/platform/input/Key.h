// The keys the game reads, and their names as the automation script writes them.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Escape doubles as a phone's back key (and a gamepad's B), Enter confirms (a gamepad's A). The Pad keys are the
// gamepad's other buttons, which hold on-screen controls.
enum class Key { None, Escape, W, A, S, D, Up, Down, Left, Right, Space, F11, Enter, PadX, PadY, PadLB, PadRB, PadStart, Count };

// Key of a script name ("Escape", "W", "Up"...); Key::None when the name is unknown.
Key KeyFromName(std::string_view inName);
const char* KeyName(Key inKey);

} // namespace eng
