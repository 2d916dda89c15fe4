// The three spins of a frame, z first, then x, then y.
#include "level/StarRotation.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void StarRotation::Update()
{
    const float dt = eng::Time::deltaTime();
    eng::Transform* t = transform();
    t->Rotate(eng::Vec3(0.0f, 0.0f, float(z_rot) * dt), false);
    t->Rotate(eng::Vec3(float(x_rot) * dt, 0.0f, 0.0f), false);
    t->Rotate(eng::Vec3(0.0f, float(y_rot) * dt, 0.0f), false);
}

ENG_REFLECT(StarRotation, eng::Behaviour)
{
    r.Field("x_rot", &StarRotation::x_rot).Field("y_rot", &StarRotation::y_rot).Field("z_rot", &StarRotation::z_rot);
}
