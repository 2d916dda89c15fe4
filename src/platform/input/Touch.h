// One finger on the screen as the game sees it for a frame (or a fixed step).
#pragma once

#include "platform/engine/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f}; // screen pixels, origin bottom-left
    Vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace eng
