// Slides its panel in along one axis every time the panel becomes active, ending at the rest position
// captured the first time.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

#include "core/GlobalVariables.h"

class MoveEffectHandler : public eng::Behaviour {
public:
    eMOVE_MODE _moveMode = eMOVE_MODE::Up; // the side the panel comes from
    float moveTime = 0.0f;
    float moveDelay = 0.0f;
    float defaultValue = 1000.0f; // how far away the slide starts
    eng::Vec3 _InitialPosition{0.0f}; // (0, 0, 0): not captured yet

    void OnEnable() override;
};
