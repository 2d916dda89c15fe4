// Clips made by code: each channel moves one named part of a model as a sine of time around a bias.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace eng {

enum class AnimProperty {
    Rotation, // Euler degrees added to the part's rest rotation (applied z, x, y like every Euler angle)
    Position, // units added to the part's rest position, in its parent's space
};

// value(t) = bias + amplitude * sin(2 pi (frequency * t + phase)); phase in cycles.
struct AnimChannel {
    std::string part; // path of a child transform ("Tail", "Body/Head"); empty: the animated object itself
    AnimProperty property = AnimProperty::Rotation;
    Vec3 bias{0.0f};
    Vec3 amplitude{0.0f};
    float frequency = 1.0f; // cycles per second
    float phase = 0.0f;

    Vec3 Evaluate(float inTime) const;
};

// A clip loops for ever; a held pose is a clip whose channels have no amplitude.
struct AnimClip {
    std::string name;
    std::vector<AnimChannel> channels;
};

} // namespace eng
