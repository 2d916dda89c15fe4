// Trigger and contact callbacks of a step: turns the world's overlaps and new contacts into enter,
// stay, exit and collision events between colliders, in an order that follows the scene, and delivers
// them to the behaviours on the colliders' objects (and on their rigid bodies' objects).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {

class Behaviour;
class BodySync;
class Collider;
class PhysicsWorld;

class ContactDispatch {
public:
    // Reads the last step's overlaps and contacts into this step's events.
    void Collect(const PhysicsWorld& inWorld, const BodySync& inBodies);
    // Delivers the collected events. Callbacks may destroy, add or activate anything.
    void DeliverAll();
    // An overlap ends when one side is switched off or destroyed: both sides that heard it begin hear it end.
    void DeliverDepartures();
    bool HasOverlaps() const { return !mPairs.empty(); }
    size_t OverlapCount() const { return mPairs.size(); }
    // Overlaps whose colliders went with the old scene are forgotten.
    void SceneChanged();

private:
    // Pairs and events are keyed by the colliders' registration serials, not by world body ids,
    // so their order follows the scene and not the history of freed body slots.
    struct Pair {
        uint64_t triggerOrder = 0; // when both are triggers, the one registered first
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
        Vec3 normal{0.0f}; // contacts: from b towards a
        uint64_t aOrder = 0; // contacts: sort key, a registered before b
        uint64_t bOrder = 0;
        int pair = -1; // enters: index in mPairs
        bool toA = true; // exits: which sides are told
        bool toB = true;
    };

    void Deliver(const Event& inEvent);
    bool SendTriggerIfOn(EventKind inKind, Collider& inReceiver, Collider& inOther);
    void SendTrigger(EventKind inKind, Collider& inReceiver, Collider& inOther);
    void SendContact(Collider& inReceiver, Collider& inOther, Vec3 inPoint, Vec3 inNormal);
    // The receiver's behaviours, into mReceivers.
    void CollectReceivers(Collider& inReceiver);

    std::vector<Pair> mPairs; // overlaps of the last step, sorted by their colliders' serials
    std::vector<Pair> mNewPairs;
    std::vector<Event> mEvents;
    std::vector<Event> mContacts; // the step's new contacts, sorted before they join mEvents
    std::vector<Behaviour*> mReceivers;
};

} // namespace eng
