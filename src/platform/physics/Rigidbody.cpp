// Rigid-body parameters, forces and poses, forwarded to the physics system's world.
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsSystem.h"

namespace eng {

Rigidbody::~Rigidbody()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Unregister(*this);
}

void Rigidbody::OnEnable()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Register(*this);
}

void Rigidbody::OnDisable()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Unregister(*this);
}

PhysicsSystem* Rigidbody::LiveSystem() const
{
    PhysicsSystem* s = mSync.registered ? PhysicsSystem::TryGet() : nullptr;
    if (!s)
        return nullptr;
    s->SyncBodies();
    if (!s->World().IsValid(mSync.body))
        return nullptr;
    // What it is asked counts where the transform is now: a move since the last step is pushed first.
    s->mBodies.Push(const_cast<Rigidbody&>(*this));
    return s;
}

void Rigidbody::SetMass(float inMass)
{
    mass = inMass;
    if (PhysicsSystem* s = LiveSystem())
        s->mBodies.PushFields(*this);
}

void Rigidbody::SetDrag(float inDrag)
{
    drag = inDrag;
    if (PhysicsSystem* s = LiveSystem())
        s->mBodies.PushFields(*this);
}

void Rigidbody::SetAngularDrag(float inAngularDrag)
{
    angularDrag = inAngularDrag;
    if (PhysicsSystem* s = LiveSystem())
        s->mBodies.PushFields(*this);
}

void Rigidbody::SetCenterOfMass(Vec3 inLocal)
{
    mCenterOfMass = inLocal;
    if (PhysicsSystem* s = LiveSystem())
        s->World().SetCenterOfMass(mSync.body, inLocal);
}

Vec3 Rigidbody::worldCenterOfMass() const
{
    if (PhysicsSystem* s = LiveSystem())
        return s->World().GetWorldCenterOfMass(mSync.body);
    const Transform* t = transform();
    return t ? t->position() + t->rotation() * mCenterOfMass : mCenterOfMass;
}

Vec3 Rigidbody::velocity() const
{
    PhysicsSystem* s = LiveSystem();
    return s ? s->World().GetVelocity(mSync.body) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 inVelocity)
{
    if (PhysicsSystem* s = LiveSystem())
        s->World().SetVelocity(mSync.body, inVelocity);
}

Vec3 Rigidbody::angularVelocity() const
{
    PhysicsSystem* s = LiveSystem();
    return s ? s->World().GetAngularVelocity(mSync.body) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 inAngularVelocity)
{
    if (PhysicsSystem* s = LiveSystem())
        s->World().SetAngularVelocity(mSync.body, inAngularVelocity);
}

void Rigidbody::AddForce(Vec3 inForce)
{
    if (PhysicsSystem* s = LiveSystem())
        s->World().AddForce(mSync.body, inForce);
}

void Rigidbody::AddForceAtPosition(Vec3 inForce, Vec3 inWorldPoint)
{
    if (PhysicsSystem* s = LiveSystem())
        s->World().AddForceAtPosition(mSync.body, inForce, inWorldPoint);
}

void Rigidbody::AddTorque(Vec3 inWorldTorque)
{
    if (PhysicsSystem* s = LiveSystem())
        s->World().AddTorque(mSync.body, inWorldTorque);
}

void Rigidbody::MovePosition(Vec3 inWorldPosition)
{
    transform()->SetPosition(inWorldPosition);
    if (PhysicsSystem* s = LiveSystem())
        s->mBodies.Teleport(*this);
}

void Rigidbody::MoveRotation(Quat inWorldRotation)
{
    transform()->SetRotation(inWorldRotation);
    if (PhysicsSystem* s = LiveSystem())
        s->mBodies.Teleport(*this);
}

bool Rigidbody::GetRenderPose(Vec3& outPosition, Quat& outRotation) const
{
    if (!interpolate || isKinematic)
        return false;
    PhysicsSystem* s = LiveSystem();
    Engine* engine = Engine::TryGet();
    if (!s || !engine)
        return false;
    // How far the frame has run past the last fixed step, in steps.
    const Clock& clock = engine->GetClock();
    const double lastStep = double(clock.fixedStepCount) * Clock::cFixedStep;
    const float alpha = float((clock.frameGameTime - lastStep) / Clock::cFixedStep);
    s->World().GetInterpolatedPose(mSync.body, alpha, outPosition, outRotation);
    return true;
}

ENG_REFLECT(Rigidbody, eng::Component)
{
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("interpolate", &Rigidbody::interpolate)
        .Property<Vec3>(
            "centerOfMass", [](const Rigidbody& inBody) { return inBody.centerOfMass(); },
            [](Rigidbody& ioBody, const Vec3& inLocal) { ioBody.SetCenterOfMass(inLocal); });
}

} // namespace eng
