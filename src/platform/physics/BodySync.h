// The world's bodies for the physics components: one per Rigidbody (with its solid colliders as one
// compound) and one per other Collider (static, or a trigger that follows its rigid body). Builds and
// rebuilds them as components come, go and change, pushes moved transforms and changed fields to
// them, writes simulated poses back, and shows interpolated poses between steps. What each component
// was given is remembered here alone (the components' Sync records).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/world/BodyId.h"

namespace eng {

class PhysicsWorld;

class BodySync {
public:
    explicit BodySync(PhysicsWorld& ioWorld)
        : mWorld(ioWorld)
    {
    }
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;
    // The world goes with the system: the components forget their bodies.
    ~BodySync();

    void Register(Collider& ioCollider);
    void Unregister(Collider& ioCollider);
    void Register(Rigidbody& ioBody);
    void Unregister(Rigidbody& ioBody);

    // Creates, rebuilds and removes bodies for the components' changes so far.
    void Sync();
    // Components switched off or being destroyed leave now, while they are still readable; changed
    // collider and body fields mark their bodies for rebuilding.
    void CheckForChanges();
    // Moved transforms and changed fields go to the bodies: only what changed since the last push.
    void PushPoses();
    // The same for one component before it is asked about its body (its carrier first, for a collider).
    void Push(Rigidbody& ioBody);
    void Push(Collider& ioCollider);
    // Moving bodies' transforms take the poses the step ended with.
    void WritePoses();
    void SaveVelocities();
    // Mass and drag fields go to the body at once (their setters).
    void PushFields(Rigidbody& ioBody);
    // Game code placed the body (MovePosition, MoveRotation): the body goes there, and the transform as
    // it stands is what the body was given.
    void Teleport(Rigidbody& ioBody);

    // Between steps the transforms of interpolating bodies show the pose between their last two steps;
    // before a step they take the simulated pose back (in BodyInterpolation.cpp).
    void ShowInterpolatedPoses();
    void RestoreSimulatedPoses();

    // A registered component is enabled and active (it leaves at OnDisable), so it is active and
    // enabled unless it or its object is being destroyed: IsActiveAndEnabled, answered here.
    template <class TComponent> static bool IsLive(const TComponent& inComponent)
    {
        return inComponent.mSync.registered && !inComponent.IsDestroyPending() && !inComponent.gameObject()->IsDestroyPending();
    }

    // The collider of a body's shape (its place among the body's shapes; -1: the body's first), or null.
    Collider* ColliderOf(BodyId inBody, int inShape = -1) const;
    size_t ColliderCount() const { return mColliders.size(); }
    size_t RigidbodyCount() const { return mRigidbodies.size(); }

private:
    void LeaveBody(Collider& ioCollider);
    void Rehome(Collider& ioCollider, Rigidbody* inRigidbody);
    void BuildOwnBody(Collider& ioCollider);
    void BuildRigidbody(Rigidbody& ioBody);
    // A collider's own body follows its rigid body at the collider's pose in the body's frame.
    void AttachToRigidbody(Collider& ioCollider);
    Rigidbody* FindRigidbody(const Collider& inCollider) const;
    void PushRigidbody(Rigidbody& ioBody);
    void PushCollider(Collider& ioCollider);

    PhysicsWorld& mWorld;
    std::vector<Collider*> mColliders; // registration order: bodies and events keep a stable order
    std::vector<Rigidbody*> mRigidbodies;
    bool mDirty = false; // some component changed since the last sync
    bool mAttachmentsDirty = false; // a rigid body came or went: colliders look for theirs again
    uint64_t mNextOrder = 1; // next collider registration serial
    std::vector<Collider*> mGone;
    std::vector<Rigidbody*> mGoneBodies;
};

} // namespace eng
