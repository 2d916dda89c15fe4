// The spin about the chosen axis and the cosine swing toward the end point.
#include "level/MoverRotator.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"

#include <cmath>

void MoverRotator::Start() { startPos = transform()->position(); }

void MoverRotator::Update()
{
    const float dt = eng::Time::deltaTime();
    if (isRotate) {
        const float a = rotateSpeed * 10.0f * dt;
        eng::Vec3 turn(0.0f);
        switch (RotationDir) {
        case rotDirection::BackWard:
            turn.z = -a;
            break;
        case rotDirection::Forward:
            turn.z = a;
            break;
        case rotDirection::Left:
            turn.x = -a;
            break;
        case rotDirection::Right:
            turn.x = a;
            break;
        case rotDirection::Up:
            turn.y = a;
            break;
        }
        transform()->Rotate(turn, false);
    }
    if (isMovable) {
        startTime += 2.0f * dt;
        const float t = eng::math::Clamp01((std::sin(startTime * moveSpeed + eng::cPi / 2.0f) + 1.0f) * 0.5f);
        if (eng::Transform* end = endPos.Get())
            transform()->SetPosition(startPos + (end->position() - startPos) * t);
    }
}

ENG_REFLECT(MoverRotator, eng::Behaviour)
{
    r.Field("isRotate", &MoverRotator::isRotate)
        .Field("isMovable", &MoverRotator::isMovable)
        .Field("rotateSpeed", &MoverRotator::rotateSpeed)
        .Field("moveSpeed", &MoverRotator::moveSpeed)
        .Field("endPos", &MoverRotator::endPos)
        .Field("startTime", &MoverRotator::startTime)
        .Field("startPos", &MoverRotator::startPos)
        .Field("RotationDir", &MoverRotator::RotationDir);
}
