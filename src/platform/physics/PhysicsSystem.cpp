// Bodies for the physics components, the fixed step and the delivery of its callbacks.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <tuple>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace eng {
namespace {

PhysicsSystem* sInstance = nullptr;


}  // namespace

PhysicsSystem::PhysicsSystem(const WorldSettings& inSettings) : mWorld(inSettings) {
    assert(!sInstance && "only one physics system at a time");
    sInstance = this;
    // Components enabled before the system existed join now.
    if (Engine* engine = Engine::TryGet())
        engine->ForEachObject([this](GameObject& ioObject) {
            for (auto& c : ioObject.Components()) {
                if (!c->IsActiveAndEnabled())
                    continue;
                if (auto* collider = dynamic_cast<Collider*>(c.get()))
                    Register(*collider);
                else if (auto* body = dynamic_cast<Rigidbody*>(c.get()))
                    Register(*body);
            }
            return true;
        });
}

PhysicsSystem::~PhysicsSystem() {
    if (Engine* engine = Engine::TryGet())
        engine->RemoveSubsystem(this);
    // The world goes with us: the components forget their bodies.
    for (Collider* c : mColliders) {
        c->mRegistered = false;
        c->mBody = {};
        c->mRigidbody = nullptr;
        c->mInCompound = false;
        c->mDirty = true;
    }
    for (Rigidbody* r : mRigidbodies) {
        r->mRegistered = false;
        r->mBody = {};
        r->mDirty = true;
    }
    if (sInstance == this)
        sInstance = nullptr;
}

PhysicsSystem* PhysicsSystem::TryGet() { return sInstance; }

// ---- registration ----

void PhysicsSystem::Register(Collider& ioCollider) {
    if (ioCollider.mRegistered)
        return;
    ioCollider.mRegistered = true;
    ioCollider.mOrder = mNextOrder++;
    ioCollider.mDirty = true;
    mColliders.push_back(&ioCollider);
    mDirty = true;
}

void PhysicsSystem::Unregister(Collider& ioCollider) {
    if (!ioCollider.mRegistered)
        return;
    LeaveBody(ioCollider);
    ioCollider.mRegistered = false;
    ioCollider.mDirty = true;
    mColliders.erase(std::find(mColliders.begin(), mColliders.end(), &ioCollider));
}

void PhysicsSystem::Register(Rigidbody& ioBody) {
    if (ioBody.mRegistered)
        return;
    ioBody.mRegistered = true;
    ioBody.mDirty = true;
    mRigidbodies.push_back(&ioBody);
    mDirty = true;
    mAttachmentsDirty = true;
}

void PhysicsSystem::Unregister(Rigidbody& ioBody) {
    if (!ioBody.mRegistered)
        return;
    mWorld.DestroyBody(ioBody.mBody);
    ioBody.mBody = {};
    ioBody.mRegistered = false;
    ioBody.mDirty = true;
    for (Collider* c : mColliders)
        if (c->mRigidbody == &ioBody) {
            c->mInCompound = false;
            mWorld.DestroyBody(c->mBody);
            c->mBody = {};
            c->mRigidbody = nullptr;
            c->mDirty = true;
        }
    mRigidbodies.erase(std::find(mRigidbodies.begin(), mRigidbodies.end(), &ioBody));
    mDirty = true;
    mAttachmentsDirty = true;
}

void PhysicsSystem::LeaveBody(Collider& ioCollider) {
    if (ioCollider.mInCompound && ioCollider.mRigidbody) {
        ioCollider.mRigidbody->mDirty = true;
        mDirty = true;
    }
    mWorld.DestroyBody(ioCollider.mBody);
    ioCollider.mBody = {};
    ioCollider.mInCompound = false;
    ioCollider.mRigidbody = nullptr;
}

// ---- building bodies ----

Rigidbody* PhysicsSystem::FindRigidbody(const Collider& inCollider) const {
    for (const GameObject* o = inCollider.gameObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->mRegistered)
                return body;
    return nullptr;
}

void PhysicsSystem::Rehome(Collider& ioCollider, Rigidbody* inRigidbody) {
    LeaveBody(ioCollider);
    ioCollider.mRigidbody = inRigidbody;
    ioCollider.mBuiltKey = ioCollider.Key();
    ioCollider.mBuiltTrigger = ioCollider.isTrigger;
    ioCollider.mBuiltLocalScale = ioCollider.transform()->localScale;
    ioCollider.mDirty = false;
    if (inRigidbody && !ioCollider.isTrigger) {
        ioCollider.mInCompound = true;
        inRigidbody->mDirty = true;
    } else {
        BuildOwnBody(ioCollider);
    }
}

void PhysicsSystem::BuildOwnBody(Collider& ioCollider) {
    Transform* t = ioCollider.transform();
    BodyDesc desc;
    // A trigger under a rigid body is carried along by its transform, like the boat's catch net.
    desc.type = ioCollider.mRigidbody ? BodyType::Kinematic : BodyType::Static;
    desc.isTrigger = ioCollider.isTrigger;
    desc.position = t->position();
    desc.rotation = t->rotation();
    desc.shapes.push_back(ioCollider.MakeShape(t->lossyScale()));
    desc.userData = ioCollider.GetHandle().Pack();
    ioCollider.mBody = mWorld.CreateBody(desc);
    ioCollider.mPushedPosition = desc.position;
    ioCollider.mPushedRotation = desc.rotation;
}

void PhysicsSystem::BuildRigidbody(Rigidbody& ioBody) {
    Transform* t = ioBody.transform();
    Vec3 velocity(0.0f), angular(0.0f);
    const bool hadBody = mWorld.IsValid(ioBody.mBody);
    if (hadBody) {
        velocity = mWorld.GetVelocity(ioBody.mBody);
        angular = mWorld.GetAngularVelocity(ioBody.mBody);
        mWorld.DestroyBody(ioBody.mBody);
    }
    BodyDesc desc;
    desc.type = ioBody.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    desc.position = t->position();
    desc.rotation = t->rotation();
    desc.mass = ioBody.mass;
    desc.drag = ioBody.drag;
    desc.angularDrag = ioBody.angularDrag;
    desc.centerOfMass = ioBody.mCenterOfMass;
    desc.useGravity = ioBody.useGravity;
    const Quat toBody = glm::inverse(desc.rotation);
    Collider* first = nullptr;
    for (Collider* c : mColliders) {
        if (!c->mInCompound || c->mRigidbody != &ioBody)
            continue;
        Transform* ct = c->transform();
        ShapeDesc shape = c->MakeShape(ct->lossyScale());
        const Vec3 position = ct->position();
        const Quat rotation = ct->rotation();
        shape.center = toBody * (position + rotation * shape.center - desc.position);
        shape.rotation = glm::normalize(toBody * rotation * shape.rotation);
        desc.shapes.push_back(std::move(shape));
        if (!first)
            first = c;
    }
    desc.userData = first ? first->GetHandle().Pack() : 0;
    ioBody.mBody = mWorld.CreateBody(desc);
    if (hadBody && !ioBody.isKinematic) {
        mWorld.SetVelocity(ioBody.mBody, velocity);
        mWorld.SetAngularVelocity(ioBody.mBody, angular);
    }
    ioBody.mPushedMass = ioBody.mass;
    ioBody.mPushedDrag = ioBody.drag;
    ioBody.mPushedAngularDrag = ioBody.angularDrag;
    ioBody.mBuiltKinematic = ioBody.isKinematic;
    ioBody.mBuiltGravity = ioBody.useGravity;
    ioBody.mSyncedLocalPosition = t->localPosition;
    ioBody.mSyncedLocalRotation = t->localRotation;
    ioBody.mPushedPosition = desc.position;
    ioBody.mPushedRotation = desc.rotation;
    ioBody.mDirty = false;
}

void PhysicsSystem::SyncBodies() {
    if (!mDirty)
        return;
    // No user code runs here, so the lists can be walked directly.
    for (Collider* c : mColliders) {
        if (!mAttachmentsDirty && !c->mDirty)
            continue;
        Rigidbody* body = FindRigidbody(*c);
        if (c->mDirty || body != c->mRigidbody)
            Rehome(*c, body);
    }
    mAttachmentsDirty = false;
    for (Rigidbody* r : mRigidbodies)
        if (r->mDirty)
            BuildRigidbody(*r);
    mDirty = false;
}

Collider* PhysicsSystem::ColliderOf(BodyId inBody) const {
    // A body's user data is its collider's handle: generation-checked, and only ever a collider's.
    return static_cast<Collider*>(HandleTable::Resolve(Handle::Unpack(mWorld.GetUserData(inBody))));
}

// ---- before the step ----

void PhysicsSystem::CheckForChanges() {
    // Components on objects that are being destroyed leave now, while they are still readable.
    mGone.clear();
    mGoneBodies.clear();
    for (Collider* c : mColliders) {
        if (!c->IsActiveAndEnabled()) {
            mGone.push_back(c);
            continue;
        }
        if (c->isTrigger != c->mBuiltTrigger || c->transform()->localScale != c->mBuiltLocalScale ||
            !(c->Key() == c->mBuiltKey)) {
            c->mDirty = true;
            mDirty = true;
        }
    }
    for (Rigidbody* r : mRigidbodies) {
        if (!r->IsActiveAndEnabled()) {
            mGoneBodies.push_back(r);
            continue;
        }
        if (r->isKinematic != r->mBuiltKinematic || r->useGravity != r->mBuiltGravity) {
            r->mDirty = true;
            mDirty = true;
        }
    }
    for (Collider* c : mGone)
        Unregister(*c);
    for (Rigidbody* r : mGoneBodies)
        Unregister(*r);
}

void PhysicsSystem::PushPoses() {
    for (Rigidbody* r : mRigidbodies) {
        if (r->mPushedMass != r->mass) {
            mWorld.SetMass(r->mBody, r->mass);
            r->mPushedMass = r->mass;
        }
        if (r->mPushedDrag != r->drag) {
            mWorld.SetDrag(r->mBody, r->drag);
            r->mPushedDrag = r->drag;
        }
        if (r->mPushedAngularDrag != r->angularDrag) {
            mWorld.SetAngularDrag(r->mBody, r->angularDrag);
            r->mPushedAngularDrag = r->angularDrag;
        }
        Transform* t = r->transform();
        if (r->isKinematic) {
            // Kinematic bodies follow their world pose, also when only a parent moved.
            const Vec3 position = t->position();
            const Quat rotation = t->rotation();
            if (position != r->mPushedPosition || rotation != r->mPushedRotation) {
                mWorld.SetPose(r->mBody, position, rotation);
                r->mPushedPosition = position;
                r->mPushedRotation = rotation;
            }
            continue;
        }
        // A moving body whose transform was set by game code since the last step jumps there.
        if (t->localPosition != r->mSyncedLocalPosition || t->localRotation != r->mSyncedLocalRotation) {
            mWorld.SetPose(r->mBody, t->position(), t->rotation());
            r->mSyncedLocalPosition = t->localPosition;
            r->mSyncedLocalRotation = t->localRotation;
        }
    }
    // Colliders with a body of their own (static ones, triggers carried by a rigid body) follow
    // their world pose: a rock under a moved parent moves, the catch net follows its boat.
    for (Collider* c : mColliders) {
        if (c->mBody.IsNull())
            continue;
        Transform* t = c->transform();
        const Vec3 position = t->position();
        const Quat rotation = t->rotation();
        if (position != c->mPushedPosition || rotation != c->mPushedRotation) {
            mWorld.SetPose(c->mBody, position, rotation);
            c->mPushedPosition = position;
            c->mPushedRotation = rotation;
        }
    }
}

void PhysicsSystem::BeforeFixedStep() {
    RestoreSimulatedPoses();
    DeliverDepartures();
    CheckForChanges();
    SyncBodies();
    PushPoses();
}

// ---- interpolation ----

// Between steps the transforms of interpolating bodies hold the pose between their last two steps, so
// what is drawn, and what the camera follows, moves smoothly whatever the frame rate. Game code that
// sets such a transform still moves the body there at the next step.
void PhysicsSystem::BeforeUpdate() { ShowInterpolatedPoses(); }

void PhysicsSystem::ShowInterpolatedPoses() {
    for (Rigidbody* r : mRigidbodies) {
        if (!r->interpolate || r->isKinematic || r->mBody.IsNull())
            continue;
        Transform* t = r->transform();
        if (t->localPosition != r->mSyncedLocalPosition || t->localRotation != r->mSyncedLocalRotation)
            continue;
        Vec3 position;
        Quat rotation;
        if (!r->GetRenderPose(position, rotation))
            continue;
        t->SetPosition(position);
        t->SetRotation(rotation);
        r->mSyncedLocalPosition = t->localPosition;
        r->mSyncedLocalRotation = t->localRotation;
        r->mShowsInterpolated = true;
    }
}

// Before a step FixedUpdate reads, and forces act on, the simulated pose.
void PhysicsSystem::RestoreSimulatedPoses() {
    for (Rigidbody* r : mRigidbodies) {
        if (!r->mShowsInterpolated)
            continue;
        r->mShowsInterpolated = false;
        Transform* t = r->transform();
        if (r->mBody.IsNull() || t->localPosition != r->mSyncedLocalPosition || t->localRotation != r->mSyncedLocalRotation)
            continue;
        t->SetPosition(mWorld.GetPosition(r->mBody));
        t->SetRotation(mWorld.GetRotation(r->mBody));
        r->mSyncedLocalPosition = t->localPosition;
        r->mSyncedLocalRotation = t->localRotation;
    }
}

// ---- the step ----

void PhysicsSystem::WritePoses() {
    for (Rigidbody* r : mRigidbodies) {
        if (r->isKinematic || r->mBody.IsNull())
            continue;
        Transform* t = r->transform();
        t->SetPosition(mWorld.GetPosition(r->mBody));
        t->SetRotation(mWorld.GetRotation(r->mBody));
        r->mSyncedLocalPosition = t->localPosition;
        r->mSyncedLocalRotation = t->localRotation;
    }
}

void PhysicsSystem::FixedStep() {
    // What FixedUpdate did counts in this step: new components get their bodies and moved
    // transforms are pushed. Changed collider fields wait for the next step's check.
    SyncBodies();
    PushPoses();
    for (Rigidbody* r : mRigidbodies)
        r->mVelocityBeforeStep = mWorld.GetVelocity(r->mBody);
    mWorld.Step();
    WritePoses();
    CollectEvents();
    // Callbacks may destroy, add or activate anything: mEvents is ours alone and holds references.
    for (size_t i = 0; i < mEvents.size(); ++i)
        Deliver(mEvents[i]);
    mEvents.clear();
    DeliverDepartures();
}

void PhysicsSystem::CollectEvents() {
    mEvents.clear();
    mNewPairs.clear();
    for (const TriggerPair& p : mWorld.TriggerPairs()) {
        Collider* a = ColliderOf(p.trigger);
        Collider* b = ColliderOf(p.other);
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())
            continue;
        // Parts of one rigid body never meet each other.
        if (a->mRigidbody && a->mRigidbody == b->mRigidbody)
            continue;
        if (mWorld.IsTrigger(p.other) && b->mOrder < a->mOrder)
            std::swap(a, b);
        mNewPairs.push_back({a->mOrder, b->mOrder, a, b});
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
        if (!std::binary_search(mNewPairs.begin(), mNewPairs.end(), old, less) &&
            (old.triggerEntered || old.otherEntered))
            mEvents.push_back({EventKind::Exit, old.triggerCollider, old.otherCollider, {}, {}, 0, 0, -1,
                               old.triggerEntered, old.otherEntered});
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
    for (const ContactBegin& c : mWorld.ContactBegins()) {
        Collider* a = ColliderOf(c.a);
        Collider* b = ColliderOf(c.b);
        if (!a || !b)
            continue;
        // Midway between the two surfaces: both sides are told the same point.
        const Vec3 point = c.point + c.normal * (c.separation * 0.5f);
        Vec3 normal = c.normal;
        if (b->mOrder < a->mOrder) {
            std::swap(a, b);
            normal = -normal;
        }
        mContacts.push_back({EventKind::Contact, a, b, point, normal, a->mOrder, b->mOrder});
    }
    std::sort(mContacts.begin(), mContacts.end(), [](const Event& inL, const Event& inR) {
        return std::tie(inL.aOrder, inL.bOrder) < std::tie(inR.aOrder, inR.bOrder);
    });
    mEvents.insert(mEvents.end(), mContacts.begin(), mContacts.end());
}

// ---- delivery ----

void PhysicsSystem::CollectReceivers(const Collider& inReceiver) {
    mReceivers.clear();
    auto add = [this](const GameObject& inObject) {
        for (auto& c : inObject.Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                mReceivers.push_back(b);
    };
    add(*inReceiver.gameObject());
    if (Rigidbody* body = inReceiver.mRigidbody; body && body->gameObject() != inReceiver.gameObject())
        add(*body->gameObject());
}

void PhysicsSystem::SendTrigger(EventKind inKind, Collider& inReceiver, Collider& inOther) {
    CollectReceivers(inReceiver);
    // Destruction waits for the end of the frame, so these pointers stay valid through the calls.
    for (Behaviour* b : mReceivers) {
        if (!b->IsActiveAndEnabled())
            continue;
        switch (inKind) {
            case EventKind::Enter: b->OnTriggerEnter(&inOther); break;
            case EventKind::Stay: b->OnTriggerStay(&inOther); break;
            case EventKind::Exit: b->OnTriggerExit(&inOther); break;
            case EventKind::Contact: break;
        }
    }
}

// Enters and stays need both sides still on: an earlier callback of this step may have switched one off.
bool PhysicsSystem::SendTriggerIfOn(EventKind inKind, Collider& inReceiver, Collider& inOther) {
    if (!inReceiver.IsActiveAndEnabled() || !inOther.IsActiveAndEnabled())
        return false;
    SendTrigger(inKind, inReceiver, inOther);
    return true;
}

void PhysicsSystem::SendContact(Collider& inReceiver, Collider& inOther, Vec3 inPoint, Vec3 inNormal) {
    Collision collision;
    collision.collider = &inOther;
    collision.gameObject = inOther.gameObject();
    collision.rigidbody = inOther.mRigidbody;
    collision.contacts.push_back({inPoint, inNormal});
    const Vec3 own = inReceiver.mRigidbody ? inReceiver.mRigidbody->mVelocityBeforeStep : Vec3(0.0f);
    const Vec3 other = inOther.mRigidbody ? inOther.mRigidbody->mVelocityBeforeStep : Vec3(0.0f);
    collision.relativeVelocity = other - own;
    CollectReceivers(inReceiver);
    for (Behaviour* b : mReceivers)
        if (b->IsActiveAndEnabled())
            b->OnCollisionEnter(collision);
}

void PhysicsSystem::Deliver(const Event& inEvent) {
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
            if (a->IsActiveAndEnabled() && b->IsActiveAndEnabled())
                SendContact(*a, *b, inEvent.point, inEvent.normal);
            if (a->IsActiveAndEnabled() && b->IsActiveAndEnabled())
                SendContact(*b, *a, inEvent.point, -inEvent.normal);
            break;
    }
}

void PhysicsSystem::DeliverDepartures() {
    // An overlap ends when one side is switched off or destroyed; exits may switch off more.
    for (int guard = 0; guard < 16; ++guard) {
        std::vector<Event> exits;
        auto gone = [](const Pair& inPair) {
            const Collider* a = inPair.triggerCollider.Get();
            const Collider* b = inPair.otherCollider.Get();
            return !a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled();
        };
        for (const Pair& p : mPairs)
            if (gone(p) && (p.triggerEntered || p.otherEntered))
                exits.push_back({EventKind::Exit, p.triggerCollider, p.otherCollider, {}, {}, 0, 0, -1,
                                 p.triggerEntered, p.otherEntered});
        const size_t before = mPairs.size();
        std::erase_if(mPairs, gone);
        if (mPairs.size() == before)
            return;
        for (const Event& e : exits)
            Deliver(e);
    }
}

void PhysicsSystem::AfterLateUpdate(double) {
    // Objects destroyed during Update are still readable until the end of the frame: tell the others now.
    if (!mPairs.empty())
        DeliverDepartures();
}

void PhysicsSystem::SceneChanged() {
    std::erase_if(mPairs, [](const Pair& inPair) { return !inPair.triggerCollider || !inPair.otherCollider; });
}

}  // namespace eng
