// What a pointer handler is told: where the pointer is, where it went down, and which finger it is.
#pragma once

#include "platform/engine/Math.h"

namespace eng {

struct PointerEventData {
    int pointerId = 0; // the finger (the mouse is 0)
    Vec2 position{0.0f}; // screen pixels, origin bottom-left
    Vec2 pressPosition{0.0f}; // where it went down
    Vec2 delta{0.0f}; // since the previous event of this press
};

} // namespace eng
