// The physics subsystem: keeps one world body per Rigidbody or free-standing Collider, steps the world
// once per fixed step and delivers the trigger and contact callbacks of that step to the behaviours.
// Its parts: BodySync (bodies for the components, what changed, interpolated poses) and
// ContactDispatch (the step's events and their delivery); the world itself is in world/.
// This folder is bg_physics_components: this subsystem, BodySync, ContactDispatch and the components
// (Rigidbody.h, Collider.h with its shapes, Collision.h, Bounds.h).
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Subsystem.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/world/PhysicsWorld.h"
#include "platform/physics/world/WorldSettings.h"

namespace eng {

class Collider;
class Rigidbody;

// Register it with Engine::AddSubsystem; it removes itself when destroyed. Components that are
// already active when it is created join it at once.
class PhysicsSystem final : public Subsystem {
public:
    explicit PhysicsSystem(const WorldSettings& inSettings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* TryGet();

    PhysicsWorld& World() { return mWorld; }
    Vec3 gravity() const { return mWorld.GetGravity(); }
    void SetGravity(Vec3 inGravity) { mWorld.SetGravity(inGravity); }

    // Creates, rebuilds and removes bodies for the components' changes so far (the engine's steps do it too).
    void SyncBodies() { mBodies.Sync(); }
    size_t ColliderCount() const { return mBodies.ColliderCount(); }
    size_t RigidbodyCount() const { return mBodies.RigidbodyCount(); }
    // Trigger overlaps of the last step (pairs of colliders).
    size_t OverlapCount() const { return mContacts.OverlapCount(); }

    void BeforeFixedStep() override;
    void FixedStep() override;
    // After the frame's steps: interpolating bodies show the pose between their last two steps.
    void BeforeUpdate() override;
    void AfterLateUpdate(double inUnscaledFrameTime) override;
    void SceneChanged() override;

private:
    friend class Collider;
    friend class Rigidbody;

    PhysicsWorld mWorld; // first: the parts below use it
    BodySync mBodies{mWorld};
    ContactDispatch mContacts;
};

} // namespace eng
