// One overlap between a trigger and another body during the last step.
#pragma once

#include "platform/physics/world/BodyId.h"

namespace eng {

struct TriggerPair {
    BodyId trigger; // when both are triggers, the one with the lower index
    BodyId other;
    bool entered = false; // true on the first step of this overlap
    // Which of each body's shapes (its place in BodyDesc::shapes) touches: of several touching, the
    // lowest; -1 when unknown.
    int triggerShape = -1;
    int otherShape = -1;
};

} // namespace eng
