// Spins an object about one of its own axes and/or swings it between its start and an end point (a cosine
// that starts at the end point). The fishing haul switches the pulley's one on and off.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class MoverRotator : public eng::Behaviour {
public:
    enum class rotDirection : int { BackWard = 0, Forward = 1, Left = 2, Right = 3, Up = 4 };

    bool isRotate = false;
    bool isMovable = false;
    float rotateSpeed = 0.0f; // the object turns rotateSpeed x 10 degrees per second
    float moveSpeed = 0.0f; // swing rate
    eng::Ref<eng::Transform> endPos; // far end of the swing; needed when isMovable is set
    float startTime = 0.0f; // swing phase; advances only while this runs
    eng::Vec3 startPos{0.0f}; // world position when it started
    rotDirection RotationDir = rotDirection::Forward;

    void Start() override;
    void Update() override;
};
