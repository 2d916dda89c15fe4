// A shark: swims forward at its own speed while turning toward its target, with its swim animation on.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

class Enemy_Shark_Attack : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target; // the point it turns toward
    float moveSpeed = 0.0f; // world units per second; drawn from 1 to 5 when it starts
    float rotationSpeed = 0.0f; // fraction per second of the remaining turn; drawn from -1 to 1
    eng::Ref<eng::Transform> myTransform; // its own transform, cached at creation
    eng::Ref<eng::Animator> _animator; // the Animator on its own object, fetched at creation

    void Awake() override;
    void Start() override;
    void Update() override;
};
