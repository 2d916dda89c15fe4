// The game clock: scaled game time, unscaled time, frame time and the fixed step.
#pragma once

#include <cstdint>

namespace eng {

class Clock {
public:
    static constexpr double cFixedStep = 0.02;
    static constexpr double cMaxFrameTime = 0.333; // a stall never runs hundreds of fixed steps

    double time = 0.0; // game time of the frame, or of the fixed step while one runs
    double frameTime = 0.0; // scaled frame time (cFixedStep inside fixed steps)
    double unscaledTime = 0.0;
    double unscaledFrameTime = 0.0;
    double timeScale = 1.0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;

    double frameGameTime = 0.0; // game time of the frame itself
};

} // namespace eng

// Time:: is declared beside the clock for callers that include only this header.
#include "platform/engine/Time.h"
