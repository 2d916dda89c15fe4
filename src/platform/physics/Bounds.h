// An axis-aligned box in world space as game code reads it: centre and half sizes.
#pragma once

#include "platform/engine/Math.h"

namespace eng {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f}; // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

} // namespace eng
