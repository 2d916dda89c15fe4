// Bodies for the physics components: registration, building, and pushing what changed.
#include "platform/physics/BodySync.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng {
namespace {

// Sets the body to the transform's world pose when that changed since the last push.
void PushWorldPose(
    PhysicsWorld& ioWorld, BodyId inBody, const Transform& inTransform, uint64_t& ioVersion, Vec3& ioPosition, Quat& ioRotation)
{
    const uint64_t version = inTransform.worldVersion();
    if (version == ioVersion)
        return;
    ioVersion = version;
    const Vec3 position = inTransform.position();
    const Quat rotation = inTransform.rotation();
    if (position != ioPosition || rotation != ioRotation) {
        ioWorld.SetPose(inBody, position, rotation);
        ioPosition = position;
        ioRotation = rotation;
    }
}

// Where an object sits in a carrier's frame (the frame of the carrier's body: no scale).
void OffsetOn(const Transform& inOwn, const Transform& inCarrier, Vec3& outPosition, Quat& outRotation)
{
    const Quat toBody = glm::inverse(inCarrier.rotation());
    outPosition = toBody * (inOwn.position() - inCarrier.position());
    outRotation = glm::normalize(toBody * inOwn.rotation());
}

} // namespace

BodySync::~BodySync()
{
    for (Collider* c : mColliders)
        c->mSync = Collider::Sync{};
    for (Rigidbody* r : mRigidbodies)
        r->mSync = Rigidbody::Sync{};
}

// ---- registration ----

void BodySync::Register(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    if (s.registered)
        return;
    s.registered = true;
    s.transform = ioCollider.transform();
    s.order = mNextOrder++;
    s.dirty = true;
    mColliders.push_back(&ioCollider);
    mDirty = true;
}

void BodySync::Unregister(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    if (!s.registered)
        return;
    LeaveBody(ioCollider);
    s.registered = false;
    s.dirty = true;
    mColliders.erase(std::find(mColliders.begin(), mColliders.end(), &ioCollider));
}

void BodySync::Register(Rigidbody& ioBody)
{
    Rigidbody::Sync& s = ioBody.mSync;
    if (s.registered)
        return;
    s.registered = true;
    s.transform = ioBody.transform();
    s.dirty = true;
    mRigidbodies.push_back(&ioBody);
    mDirty = true;
    mAttachmentsDirty = true;
}

void BodySync::Unregister(Rigidbody& ioBody)
{
    Rigidbody::Sync& s = ioBody.mSync;
    if (!s.registered)
        return;
    mWorld.DestroyBody(s.body);
    s.body = {};
    s.registered = false;
    s.dirty = true;
    s.parts.clear();
    for (Collider* c : mColliders)
        if (c->mSync.rigidbody == &ioBody) {
            c->mSync.inCompound = false;
            mWorld.DestroyBody(c->mSync.body);
            c->mSync.body = {};
            c->mSync.rigidbody = nullptr;
            c->mSync.dirty = true;
        }
    mRigidbodies.erase(std::find(mRigidbodies.begin(), mRigidbodies.end(), &ioBody));
    mDirty = true;
    mAttachmentsDirty = true;
}

void BodySync::LeaveBody(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    if (s.inCompound && s.rigidbody) {
        s.rigidbody->mSync.dirty = true;
        mDirty = true;
    }
    mWorld.DestroyBody(s.body);
    s.body = {};
    s.inCompound = false;
    s.rigidbody = nullptr;
}

// ---- building bodies ----

Rigidbody* BodySync::FindRigidbody(const Collider& inCollider) const
{
    for (const GameObject* o = inCollider.gameObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->mSync.registered)
                return body;
    return nullptr;
}

void BodySync::Rehome(Collider& ioCollider, Rigidbody* inRigidbody)
{
    LeaveBody(ioCollider);
    Collider::Sync& s = ioCollider.mSync;
    s.rigidbody = inRigidbody;
    s.builtKey = ioCollider.Key();
    s.builtTrigger = ioCollider.isTrigger;
    s.builtLocalScale = ioCollider.transform()->localScale;
    s.dirty = false;
    if (inRigidbody && !ioCollider.isTrigger) {
        s.inCompound = true;
        inRigidbody->mSync.dirty = true;
    } else {
        BuildOwnBody(ioCollider);
    }
}

void BodySync::BuildOwnBody(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    Transform* t = ioCollider.transform();
    BodyDesc desc;
    // A trigger under a rigid body is carried along by it, like the boat's catch net.
    desc.type = s.rigidbody ? BodyType::Kinematic : BodyType::Static;
    desc.isTrigger = ioCollider.isTrigger;
    desc.position = t->position();
    desc.rotation = t->rotation();
    desc.shapes.push_back(ioCollider.MakeShape(t->lossyScale()));
    desc.userData = ioCollider.GetHandle().Pack();
    s.body = mWorld.CreateBody(desc);
    s.pushedVersion = t->worldVersion();
    s.pushedParentVersion = 0;
    s.pushedPosition = desc.position;
    s.pushedRotation = desc.rotation;
    if (s.rigidbody && mWorld.IsValid(s.rigidbody->mSync.body))
        AttachToRigidbody(ioCollider);
}

void BodySync::AttachToRigidbody(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    const Transform* own = ioCollider.transform();
    const Transform* carrier = s.rigidbody->transform();
    // On the body's own object the offset is none, whatever the object does.
    Vec3 position(0.0f);
    Quat rotation(1, 0, 0, 0);
    if (own != carrier)
        OffsetOn(*own, *carrier, position, rotation);
    s.pushedVersion = own->worldVersion();
    s.pushedParentVersion = carrier->worldVersion();
    s.pushedPosition = position;
    s.pushedRotation = rotation;
    mWorld.Attach(s.body, s.rigidbody->mSync.body, position, rotation);
}

void BodySync::BuildRigidbody(Rigidbody& ioBody)
{
    Rigidbody::Sync& s = ioBody.mSync;
    Transform* t = ioBody.transform();
    Vec3 velocity(0.0f), angular(0.0f);
    const bool hadBody = mWorld.IsValid(s.body);
    if (hadBody) {
        velocity = mWorld.GetVelocity(s.body);
        angular = mWorld.GetAngularVelocity(s.body);
        mWorld.DestroyBody(s.body);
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
    s.parts.clear();
    for (Collider* c : mColliders) {
        if (!c->mSync.inCompound || c->mSync.rigidbody != &ioBody)
            continue;
        Transform* ct = c->transform();
        ShapeDesc shape = c->MakeShape(ct->lossyScale());
        const Vec3 position = ct->position();
        const Quat rotation = ct->rotation();
        shape.center = toBody * (position + rotation * shape.center - desc.position);
        shape.rotation = glm::normalize(toBody * rotation * shape.rotation);
        desc.shapes.push_back(std::move(shape));
        s.parts.push_back(c);
    }
    desc.userData = s.parts.empty() ? 0 : s.parts.front().GetHandle().Pack();
    s.body = mWorld.CreateBody(desc);
    if (hadBody && !ioBody.isKinematic) {
        mWorld.SetVelocity(s.body, velocity);
        mWorld.SetAngularVelocity(s.body, angular);
    }
    s.pushedMass = ioBody.mass;
    s.pushedDrag = ioBody.drag;
    s.pushedAngularDrag = ioBody.angularDrag;
    s.builtKinematic = ioBody.isKinematic;
    s.builtGravity = ioBody.useGravity;
    s.syncedLocalPosition = t->localPosition;
    s.syncedLocalRotation = t->localRotation;
    s.pushedVersion = t->worldVersion();
    s.pushedPosition = desc.position;
    s.pushedRotation = desc.rotation;
    s.dirty = false;
    // Triggers it carries follow the new body.
    for (Collider* c : mColliders)
        if (c->mSync.rigidbody == &ioBody && !c->mSync.inCompound && mWorld.IsValid(c->mSync.body))
            AttachToRigidbody(*c);
}

void BodySync::Sync()
{
    if (!mDirty)
        return;
    // No user code runs here, so the lists can be walked directly.
    for (Collider* c : mColliders) {
        if (!mAttachmentsDirty && !c->mSync.dirty)
            continue;
        Rigidbody* body = FindRigidbody(*c);
        if (c->mSync.dirty || body != c->mSync.rigidbody)
            Rehome(*c, body);
    }
    mAttachmentsDirty = false;
    for (Rigidbody* r : mRigidbodies)
        if (r->mSync.dirty)
            BuildRigidbody(*r);
    mDirty = false;
}

Collider* BodySync::ColliderOf(BodyId inBody, int inShape) const
{
    // A body's user data is its (first) collider's handle: generation-checked, and only ever a collider's.
    auto* first = static_cast<Collider*>(HandleTable::Resolve(Handle::Unpack(mWorld.GetUserData(inBody))));
    if (!first || !first->mSync.inCompound || !first->mSync.rigidbody)
        return first;
    // A rigid body's shapes are its solid colliders, in order.
    const std::vector<Ref<Collider>>& parts = first->mSync.rigidbody->mSync.parts;
    Collider* part = inShape >= 0 && size_t(inShape) < parts.size() ? parts[size_t(inShape)].Get() : nullptr;
    return part ? part : first;
}

// ---- changes ----

void BodySync::CheckForChanges()
{
    mGone.clear();
    mGoneBodies.clear();
    for (Collider* c : mColliders) {
        if (!IsLive(*c)) {
            mGone.push_back(c);
            continue;
        }
        const Collider::Sync& s = c->mSync;
        if (c->isTrigger != s.builtTrigger || s.transform->localScale != s.builtLocalScale || !(c->Key() == s.builtKey)) {
            c->mSync.dirty = true;
            mDirty = true;
        }
    }
    for (Rigidbody* r : mRigidbodies) {
        if (!IsLive(*r)) {
            mGoneBodies.push_back(r);
            continue;
        }
        if (r->isKinematic != r->mSync.builtKinematic || r->useGravity != r->mSync.builtGravity) {
            r->mSync.dirty = true;
            mDirty = true;
        }
    }
    for (Collider* c : mGone)
        Unregister(*c);
    for (Rigidbody* r : mGoneBodies)
        Unregister(*r);
}

void BodySync::PushFields(Rigidbody& ioBody)
{
    Rigidbody::Sync& s = ioBody.mSync;
    if (s.pushedMass != ioBody.mass) {
        mWorld.SetMass(s.body, ioBody.mass);
        s.pushedMass = ioBody.mass;
    }
    if (s.pushedDrag != ioBody.drag) {
        mWorld.SetDrag(s.body, ioBody.drag);
        s.pushedDrag = ioBody.drag;
    }
    if (s.pushedAngularDrag != ioBody.angularDrag) {
        mWorld.SetAngularDrag(s.body, ioBody.angularDrag);
        s.pushedAngularDrag = ioBody.angularDrag;
    }
}

void BodySync::PushRigidbody(Rigidbody& ioBody)
{
    PushFields(ioBody);
    Rigidbody::Sync& s = ioBody.mSync;
    Transform* t = s.transform;
    if (ioBody.isKinematic) {
        // Kinematic bodies follow their world pose, also when only a parent moved.
        PushWorldPose(mWorld, s.body, *t, s.pushedVersion, s.pushedPosition, s.pushedRotation);
        return;
    }
    // A moving body whose transform was set by game code since the last step jumps there.
    if (t->localPosition != s.syncedLocalPosition || t->localRotation != s.syncedLocalRotation) {
        mWorld.SetPose(s.body, t->position(), t->rotation());
        s.syncedLocalPosition = t->localPosition;
        s.syncedLocalRotation = t->localRotation;
    }
}

void BodySync::PushCollider(Collider& ioCollider)
{
    Collider::Sync& s = ioCollider.mSync;
    const Transform* t = s.transform;
    if (s.rigidbody) {
        // Carried by its rigid body: only a change of where it sits on the body is news.
        const Transform* carrier = s.rigidbody->mSync.transform;
        if (t == carrier)
            return;
        if (t->worldVersion() == s.pushedVersion && carrier->worldVersion() == s.pushedParentVersion)
            return;
        Vec3 position;
        Quat rotation;
        OffsetOn(*t, *carrier, position, rotation);
        s.pushedVersion = t->worldVersion();
        s.pushedParentVersion = carrier->worldVersion();
        if (position != s.pushedPosition || rotation != s.pushedRotation) {
            mWorld.Attach(s.body, s.rigidbody->mSync.body, position, rotation);
            s.pushedPosition = position;
            s.pushedRotation = rotation;
        }
        return;
    }
    // Static colliders follow their world pose: a rock under a moved parent moves.
    PushWorldPose(mWorld, s.body, *t, s.pushedVersion, s.pushedPosition, s.pushedRotation);
}

void BodySync::PushPoses()
{
    for (Rigidbody* r : mRigidbodies)
        PushRigidbody(*r);
    for (Collider* c : mColliders)
        if (!c->mSync.body.IsNull())
            PushCollider(*c);
}

void BodySync::Push(Rigidbody& ioBody)
{
    if (ioBody.mSync.registered && mWorld.IsValid(ioBody.mSync.body))
        PushRigidbody(ioBody);
}

void BodySync::Push(Collider& ioCollider)
{
    if (!ioCollider.mSync.registered)
        return;
    if (ioCollider.mSync.rigidbody)
        Push(*ioCollider.mSync.rigidbody);
    if (mWorld.IsValid(ioCollider.mSync.body))
        PushCollider(ioCollider);
}

void BodySync::Teleport(Rigidbody& ioBody)
{
    Rigidbody::Sync& s = ioBody.mSync;
    const Transform* t = ioBody.transform();
    mWorld.SetPose(s.body, t->position(), t->rotation());
    s.syncedLocalPosition = t->localPosition;
    s.syncedLocalRotation = t->localRotation;
    s.pushedVersion = t->worldVersion();
    s.pushedPosition = t->position();
    s.pushedRotation = t->rotation();
}

// ---- after the step ----

void BodySync::SaveVelocities()
{
    // Only solid parts make contacts, whose relative velocity this is.
    for (Rigidbody* r : mRigidbodies)
        if (!r->mSync.parts.empty())
            r->mSync.velocityBeforeStep = mWorld.GetVelocity(r->mSync.body);
}

void BodySync::WritePoses()
{
    for (Rigidbody* r : mRigidbodies) {
        Rigidbody::Sync& s = r->mSync;
        if (r->isKinematic || s.body.IsNull())
            continue;
        Transform* t = s.transform;
        t->SetPosition(mWorld.GetPosition(s.body));
        t->SetRotation(mWorld.GetRotation(s.body));
        s.syncedLocalPosition = t->localPosition;
        s.syncedLocalRotation = t->localRotation;
    }
}

} // namespace eng
