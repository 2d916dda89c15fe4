// A controller made by code: named boolean parameters, states that play clips, and the model's rest pose.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace eng {

// A state plays its clip while its parameter is true. States are listed by priority: the first whose
// parameter is true wins; a state with no parameter is the fallback when none is true.
struct AnimState {
    std::string name;
    std::string clip;
    std::string when; // a boolean parameter; empty: the fallback state
};

// The rest pose of one part, the base its clips move around. Parts not listed rest where the animator
// first finds them.
struct AnimRestPose {
    std::string part;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f}; // Euler degrees
};

struct AnimControllerDesc {
    std::string name;
    std::vector<std::string> parameters; // every parameter starts false
    std::vector<AnimState> states;
    std::vector<AnimRestPose> rest;
    float blendSeconds = 0.25f; // cross-fade from the old state's pose to the new one
};

} // namespace eng
