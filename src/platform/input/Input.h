// Game-facing input, read like a static class: touches, keys, virtual axes and the pointer.
// Reads the current input system; with none, everything reads as idle (no touches, no keys, 0).
#pragma once

#include "platform/engine/Math.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <string>

namespace eng {

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int inIndex); // 0 is the first finger down; asserts on a bad index
    static bool GetKey(Key inKey); // held
    static bool GetKeyDown(Key inKey); // pressed this frame (or since the previous fixed step, inside one)
    static bool GetKeyUp(Key inKey); // released this frame (or since the previous fixed step, inside one)
    static float GetAxis(const std::string& inName); // "Vertical", "Horizontal"; in [-1, 1]
    static float GetPadSteer(); // the gamepad's left stick sideways, -1..1; 0 with no pad or the stick at rest
    static Vec2 mousePosition(); // screen pixels, origin bottom-left
    static bool GetMouseButton(int inButton);
    static bool GetMouseButtonDown(int inButton);
    static bool GetMouseButtonUp(int inButton);
};

} // namespace eng
