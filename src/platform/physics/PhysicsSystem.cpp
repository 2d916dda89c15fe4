// The physics subsystem's hooks: the order in which bodies are synced, stepped and heard from.
#include "platform/physics/PhysicsSystem.h"

#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace eng {
namespace {

PhysicsSystem* sInstance = nullptr;

} // namespace

PhysicsSystem::PhysicsSystem(const WorldSettings& inSettings)
    : mWorld(inSettings)
{
    assert(!sInstance && "only one physics system at a time");
    sInstance = this;
    // Components enabled before the system existed join now.
    if (Engine* engine = Engine::TryGet())
        engine->ForEachObject([this](GameObject& ioObject) {
            for (auto& c : ioObject.Components()) {
                if (!c->IsActiveAndEnabled())
                    continue;
                if (auto* collider = dynamic_cast<Collider*>(c.get()))
                    mBodies.Register(*collider);
                else if (auto* body = dynamic_cast<Rigidbody*>(c.get()))
                    mBodies.Register(*body);
            }
            return true;
        });
}

PhysicsSystem::~PhysicsSystem()
{
    if (Engine* engine = Engine::TryGet())
        engine->RemoveSubsystem(this);
    if (sInstance == this)
        sInstance = nullptr;
}

PhysicsSystem* PhysicsSystem::TryGet() { return sInstance; }

void PhysicsSystem::BeforeFixedStep()
{
    mBodies.RestoreSimulatedPoses();
    mContacts.DeliverDepartures();
    mBodies.CheckForChanges();
    mBodies.Sync();
    // Poses are pushed once, in FixedStep: what FixedUpdate asks a body or collider about is pushed
    // first on its own (BodySync::Push), so it sees where the frame's Update put it.
}

void PhysicsSystem::FixedStep()
{
    // What Update and FixedUpdate did counts in this step: new components get their bodies and
    // moved transforms are pushed. Changed collider fields wait for the next step's check.
    mBodies.Sync();
    mBodies.PushPoses();
    mBodies.SaveVelocities();
    mWorld.Step();
    mBodies.WritePoses();
    mContacts.Collect(mWorld, mBodies);
    mContacts.DeliverAll();
    mContacts.DeliverDepartures();
}

void PhysicsSystem::BeforeUpdate() { mBodies.ShowInterpolatedPoses(); }

void PhysicsSystem::AfterLateUpdate(double)
{
    // Objects destroyed during Update are still readable until the end of the frame: tell the others now.
    if (mContacts.HasOverlaps())
        mContacts.DeliverDepartures();
}

void PhysicsSystem::SceneChanged() { mContacts.SceneChanged(); }

} // namespace eng
