// Grows its panel from nothing to full size every time the panel becomes active; an animation of the panel
// waits until the growth is over.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"

class ScaleEffectHandler : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> myAnimator; // may be empty
    float scaleTime = 0.0f;
    float scaleDelay = 0.0f;

    void OnEnable() override;
};
