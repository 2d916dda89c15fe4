// The physics subsystem: keeps one world body per Rigidbody or free-standing Collider, steps the world
// once per fixed step and delivers the trigger and contact callbacks of that step to the behaviours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Subsystem.h"
#include "platform/physics/world/BodyId.h"
#include "platform/physics/world/PhysicsWorld.h"
#include "platform/physics/world/WorldSettings.h"

namespace eng {

class Behaviour;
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
    void SyncBodies();
    size_t ColliderCount() const { return mColliders.size(); }
    size_t RigidbodyCount() const { return mRigidbodies.size(); }
    // Trigger overlaps of the last step (pairs of colliders).
    size_t OverlapCount() const { return mPairs.size(); }

    void BeforeFixedStep() override;
    void FixedStep() override;
    // After the frame's steps: interpolating bodies show the pose between their last two steps.
    void BeforeUpdate() override;
    void AfterLateUpdate(double inUnscaledFrameTime) override;
    void SceneChanged() override;

private:
    friend class Collider;
    friend class Rigidbody;

    // Pairs and events are keyed by the colliders' registration serials, not by world body ids,
    // so their order follows the scene and not the history of freed body slots.
    struct Pair {
        uint64_t triggerOrder = 0;  // when both are triggers, the one registered first
        uint64_t otherOrder = 0;
        Ref<Collider> triggerCollider;
        Ref<Collider> otherCollider;
        // Which sides heard the enter: only they hear the exit.
        bool triggerEntered = false;
        bool otherEntered = false;
    };
    enum class EventKind { Enter, Stay, Exit, Contact };
    struct Event {
        EventKind kind = EventKind::Stay;
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};  // contacts: from b towards a
        uint64_t aOrder = 0;  // contacts: sort key, a registered before b
        uint64_t bOrder = 0;
        int pair = -1;      // enters: index in mPairs
        bool toA = true;    // exits: which sides are told
        bool toB = true;
    };

    void Register(Collider& ioCollider);
    void Unregister(Collider& ioCollider);
    void Register(Rigidbody& ioBody);
    void Unregister(Rigidbody& ioBody);
    void LeaveBody(Collider& ioCollider);
    void Rehome(Collider& ioCollider, Rigidbody* inRigidbody);
    void BuildOwnBody(Collider& ioCollider);
    void BuildRigidbody(Rigidbody& ioBody);
    Rigidbody* FindRigidbody(const Collider& inCollider) const;
    Collider* ColliderOf(BodyId inBody) const;
    void CheckForChanges();
    void PushPoses();
    void WritePoses();
    void ShowInterpolatedPoses();
    void RestoreSimulatedPoses();
    void CollectEvents();
    void Deliver(const Event& inEvent);
    bool SendTriggerIfOn(EventKind inKind, Collider& inReceiver, Collider& inOther);
    void SendTrigger(EventKind inKind, Collider& inReceiver, Collider& inOther);
    void SendContact(Collider& inReceiver, Collider& inOther, Vec3 inPoint, Vec3 inNormal);
    void CollectReceivers(const Collider& inReceiver);
    void DeliverDepartures();

    PhysicsWorld mWorld;
    std::vector<Collider*> mColliders;     // registration order: bodies and events keep a stable order
    std::vector<Rigidbody*> mRigidbodies;
    bool mDirty = false;           // some component changed since the last sync
    bool mAttachmentsDirty = false;  // a rigid body came or went: colliders look for theirs again
    std::vector<Pair> mPairs;      // overlaps of the last step, sorted by their colliders' serials
    std::vector<Pair> mNewPairs;
    std::vector<Event> mEvents;
    std::vector<Event> mContacts;  // the step's new contacts, sorted before they join mEvents
    uint64_t mNextOrder = 1;       // next collider registration serial
    std::vector<Behaviour*> mReceivers;
    std::vector<Collider*> mGone;
    std::vector<Rigidbody*> mGoneBodies;
};

}  // namespace eng
