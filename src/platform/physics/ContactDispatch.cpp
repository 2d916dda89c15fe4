// The step's trigger and contact events, collected from the world and delivered to behaviours.
#include "platform/physics/ContactDispatch.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng {

// ---- collecting ----

void ContactDispatch::Collect(const PhysicsWorld& inWorld, const BodySync& inBodies)
{
    mEvents.clear();
    mNewPairs.clear();
    // A body of several colliders names the one that touches: an overlap is between two colliders.
    for (const TriggerPair& p : inWorld.TriggerPairs()) {
        Collider* a = inBodies.ColliderOf(p.trigger, p.triggerShape);
        Collider* b = inBodies.ColliderOf(p.other, p.otherShape);
        if (!a || !b || !BodySync::IsLive(*a) || !BodySync::IsLive(*b))
            continue;
        // Parts of one rigid body never meet each other.
        if (a->mSync.rigidbody && a->mSync.rigidbody == b->mSync.rigidbody)
            continue;
        // Both triggers: the one registered first leads. (A trigger has a body of its own.)
        if (b->mSync.builtTrigger && !b->mSync.inCompound && b->mSync.order < a->mSync.order)
            std::swap(a, b);
        mNewPairs.push_back({a->mSync.order, b->mSync.order, a, b});
    }
    auto less = [](const Pair& inL, const Pair& inR) {
        return std::tie(inL.triggerOrder, inL.otherOrder) < std::tie(inR.triggerOrder, inR.otherOrder);
    };
    auto same = [&less](const Pair& inL, const Pair& inR) { return !less(inL, inR) && !less(inR, inL); };
    std::sort(mNewPairs.begin(), mNewPairs.end(), less);
    // Each pair of colliders is one overlap, however the world reports it.
    mNewPairs.erase(std::unique(mNewPairs.begin(), mNewPairs.end(), same), mNewPairs.end());

    // Ended overlaps first, then each current one: enter on its first step, stay on every step.
    for (const Pair& old : mPairs)
        if (!std::binary_search(mNewPairs.begin(), mNewPairs.end(), old, less) && (old.triggerEntered || old.otherEntered))
            mEvents.push_back({EventKind::Exit, old.triggerCollider, old.otherCollider, {}, {}, 0, 0, -1, old.triggerEntered,
                old.otherEntered});
    for (size_t i = 0; i < mNewPairs.size(); ++i) {
        Pair& now = mNewPairs[i];
        const auto old = std::lower_bound(mPairs.begin(), mPairs.end(), now, less);
        if (old != mPairs.end() && same(now, *old)) {
            now.triggerEntered = old->triggerEntered;
            now.otherEntered = old->otherEntered;
        }
        // A side that missed its enter (switched off by another callback at the time) gets it now.
        if (!now.triggerEntered || !now.otherEntered)
            mEvents.push_back({EventKind::Enter, now.triggerCollider, now.otherCollider, {}, {}, 0, 0, int(i)});
        mEvents.push_back({EventKind::Stay, now.triggerCollider, now.otherCollider});
    }
    std::swap(mPairs, mNewPairs);

    mContacts.clear();
    for (const ContactBegin& c : inWorld.ContactBegins()) {
        Collider* a = inBodies.ColliderOf(c.a, c.shapeA);
        Collider* b = inBodies.ColliderOf(c.b, c.shapeB);
        if (!a || !b)
            continue;
        // Midway between the two surfaces: both sides are told the same point.
        const Vec3 point = c.point + c.normal * (c.separation * 0.5f);
        Vec3 normal = c.normal;
        if (b->mSync.order < a->mSync.order) {
            std::swap(a, b);
            normal = -normal;
        }
        mContacts.push_back({EventKind::Contact, a, b, point, normal, a->mSync.order, b->mSync.order});
    }
    std::sort(mContacts.begin(), mContacts.end(),
        [](const Event& inL, const Event& inR) { return std::tie(inL.aOrder, inL.bOrder) < std::tie(inR.aOrder, inR.bOrder); });
    mEvents.insert(mEvents.end(), mContacts.begin(), mContacts.end());
}

// ---- delivery ----

void ContactDispatch::CollectReceivers(Collider& inReceiver)
{
    // The behaviours on the collider's object and on its rigid body's, found again only when the
    // components there are not the ones they were found among.
    Collider::Receivers& cache = inReceiver.mReceivers;
    const GameObject* own = inReceiver.gameObject();
    const Rigidbody* body = inReceiver.mSync.rigidbody;
    const GameObject* carrier = body && body->gameObject() != own ? body->gameObject() : nullptr;
    size_t seen = 0;
    bool same = true;
    auto check = [&](const GameObject& inObject) {
        for (auto& c : inObject.Components()) {
            if (seen >= cache.seen.size() || cache.seen[seen] != c->GetHandle()) {
                same = false;
                return;
            }
            ++seen;
        }
    };
    check(*own);
    if (same && carrier)
        check(*carrier);
    if (!same || seen != cache.seen.size()) {
        cache.seen.clear();
        cache.behaviours.clear();
        auto add = [&cache](const GameObject& inObject) {
            for (auto& c : inObject.Components()) {
                cache.seen.push_back(c->GetHandle());
                if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                    cache.behaviours.push_back(b);
            }
        };
        add(*own);
        if (carrier)
            add(*carrier);
    }
    // A copy: callbacks may add components, and with them look-ups of this collider's receivers.
    mReceivers.assign(cache.behaviours.begin(), cache.behaviours.end());
}

void ContactDispatch::SendTrigger(EventKind inKind, Collider& inReceiver, Collider& inOther)
{
    CollectReceivers(inReceiver);
    // Destruction waits for the end of the frame, so these pointers stay valid through the calls.
    for (Behaviour* b : mReceivers) {
        if (!b->IsActiveAndEnabled())
            continue;
        switch (inKind) {
        case EventKind::Enter:
            b->OnTriggerEnter(&inOther);
            break;
        case EventKind::Stay:
            b->OnTriggerStay(&inOther);
            break;
        case EventKind::Exit:
            b->OnTriggerExit(&inOther);
            break;
        case EventKind::Contact:
            break;
        }
    }
}

// Enters and stays need both sides still on: an earlier callback of this step may have switched one off.
bool ContactDispatch::SendTriggerIfOn(EventKind inKind, Collider& inReceiver, Collider& inOther)
{
    if (!BodySync::IsLive(inReceiver) || !BodySync::IsLive(inOther))
        return false;
    SendTrigger(inKind, inReceiver, inOther);
    return true;
}

void ContactDispatch::SendContact(Collider& inReceiver, Collider& inOther, Vec3 inPoint, Vec3 inNormal)
{
    Collision collision;
    collision.collider = &inOther;
    collision.gameObject = inOther.gameObject();
    collision.rigidbody = inOther.mSync.rigidbody;
    collision.contacts.push_back({inPoint, inNormal, &inReceiver, &inOther});
    const Rigidbody* ownBody = inReceiver.mSync.rigidbody;
    const Rigidbody* otherBody = inOther.mSync.rigidbody;
    const Vec3 own = ownBody ? ownBody->mSync.velocityBeforeStep : Vec3(0.0f);
    const Vec3 other = otherBody ? otherBody->mSync.velocityBeforeStep : Vec3(0.0f);
    collision.relativeVelocity = other - own;
    CollectReceivers(inReceiver);
    for (Behaviour* b : mReceivers)
        if (b->IsActiveAndEnabled())
            b->OnCollisionEnter(collision);
}

void ContactDispatch::Deliver(const Event& inEvent)
{
    Collider* a = inEvent.a.Get();
    Collider* b = inEvent.b.Get();
    if (!a || !b)
        return;
    switch (inEvent.kind) {
    case EventKind::Enter: {
        // mPairs does not change while a step's events are delivered.
        Pair& pair = mPairs[size_t(inEvent.pair)];
        if (!pair.triggerEntered)
            pair.triggerEntered = SendTriggerIfOn(EventKind::Enter, *a, *b);
        if (!pair.otherEntered)
            pair.otherEntered = SendTriggerIfOn(EventKind::Enter, *b, *a);
        break;
    }
    case EventKind::Stay:
        SendTriggerIfOn(EventKind::Stay, *a, *b);
        SendTriggerIfOn(EventKind::Stay, *b, *a);
        break;
    case EventKind::Exit:
        if (inEvent.toA)
            SendTrigger(EventKind::Exit, *a, *b);
        if (inEvent.toB)
            SendTrigger(EventKind::Exit, *b, *a);
        break;
    case EventKind::Contact:
        if (BodySync::IsLive(*a) && BodySync::IsLive(*b))
            SendContact(*a, *b, inEvent.point, inEvent.normal);
        if (BodySync::IsLive(*a) && BodySync::IsLive(*b))
            SendContact(*b, *a, inEvent.point, -inEvent.normal);
        break;
    }
}

void ContactDispatch::DeliverAll()
{
    // mEvents is ours alone and holds references, so callbacks cannot invalidate it.
    for (size_t i = 0; i < mEvents.size(); ++i)
        Deliver(mEvents[i]);
    mEvents.clear();
}

void ContactDispatch::DeliverDepartures()
{
    // Exits may switch off more: repeat until no overlap ends, within reason.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<Event> exits;
        auto gone = [](const Pair& inPair) {
            const Collider* a = inPair.triggerCollider.Get();
            const Collider* b = inPair.otherCollider.Get();
            return !a || !b || !BodySync::IsLive(*a) || !BodySync::IsLive(*b);
        };
        for (const Pair& p : mPairs)
            if (gone(p) && (p.triggerEntered || p.otherEntered))
                exits.push_back(
                    {EventKind::Exit, p.triggerCollider, p.otherCollider, {}, {}, 0, 0, -1, p.triggerEntered, p.otherEntered});
        const size_t before = mPairs.size();
        std::erase_if(mPairs, gone);
        if (mPairs.size() == before)
            return;
        for (const Event& e : exits)
            Deliver(e);
    }
}

void ContactDispatch::SceneChanged()
{
    std::erase_if(mPairs, [](const Pair& inPair) { return !inPair.triggerCollider || !inPair.otherCollider; });
}

} // namespace eng
