// Transform maths: world values from the parent chain, cached per transform.
#include "platform/engine/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// Places objects in a tree and converts between local and world space. Only the local values are
// real state; world values are derived from them. Position, rotation and lossy scale come from
// World(), which refreshes the parent's cache first and recomputes only when an input differs,
// while the matrices and point conversions walk up the chain on each call. The world setters work
// backwards: they turn the wanted world value into a local one, and the next read notices the
// change.
Transform* Transform::parent() const
{
    GameObject* p = gameObject()->Parent();
    return p ? p->transform() : nullptr;
}

int Transform::childCount() const { return int(gameObject()->Children().size()); }

Transform* Transform::GetChild(int inIndex) const
{
    auto& c = gameObject()->Children();
    return inIndex >= 0 && size_t(inIndex) < c.size() ? c[size_t(inIndex)]->transform() : nullptr;
}

// Takes one name per level, so "a/b" looks for "a" among the children and then "b" among that
// child's children. A child waiting to be destroyed is skipped, so a later sibling of the same
// name can be found instead. Among equals the first child wins.
Transform* Transform::Find(const std::string& inPath) const
{
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= inPath.size()) {
        size_t slash = inPath.find('/', start);
        std::string part = inPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* next = nullptr;
        for (auto& c : t->gameObject()->Children())
            if (c->name == part && !c->IsDestroyPending()) {
                next = c->transform();
                break;
            }
        t = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

// Moves the object, with its ownership, to the end of the new parent's children, or to the roots
// for a null parent. Asking for the current parent, the object itself or one of its descendants
// changes nothing.
void Transform::SetParent(Transform* inParent, bool inWorldPositionStays)
{
    GameObject* self = gameObject();
    if ((inParent ? inParent->gameObject() : nullptr) == self->Parent())
        return;
    for (Transform* p = inParent; p; p = p->parent())
        if (p == this)
            return; // would make a cycle
    // Read before the detach: afterwards the parent chain is a different one and would give other
    // world values.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Engine& e = Engine::Get();
    bool wasActive = self->activeInHierarchy();
    std::unique_ptr<GameObject> owned = e.DetachObject(*self);
    if (inParent) {
        GameObject& p = *inParent->gameObject();
        e.AddChild(p, std::move(owned), p.Children().size());
    } else {
        owned->mPersistent = false;
        e.AddRoot(std::move(owned));
    }
    if (inWorldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = inParent ? inParent->lossyScale() : Vec3(1.0f);
        // Lossy scale is a per-axis product, so it is undone by division: world 6 under a parent
        // of 2 gives local 3. An axis where the parent is 0 cannot be divided and takes the world
        // value as it is.
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    if (self->IsLive() && wasActive != self->activeInHierarchy())
        e.RefreshActivation(*self);
}

// The rightmost factor acts first: scale, then rotation, then translation, then the parent's
// matrix. TransformPoint applies the same order.
Mat4 Transform::localToWorldMatrix() const
{
    Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

namespace {

// Starts at 1 because 0 has two meanings in the cache: never computed, and no parent.
uint64_t sNextVersion = 1;

// Bit for bit: a cached value is reused only for exactly the inputs it came from (-0 and NaN included).
template <class T> bool SameBits(const T& inA, const T& inB) { return std::memcmp(&inA, &inB, sizeof(T)) == 0; }

} // namespace

const Transform::WorldCache& Transform::World() const
{
    const GameObject* owner = gameObject();
    const GameObject* parentObject = owner ? owner->mParent : nullptr;
    const Transform* p = parentObject ? parentObject->transform() : nullptr;
    // This call must come before the parent's mWorld is read below, since it brings that cache up
    // to date. If the parent goes from version 5 to 7, a child that stored 5 sees the mismatch,
    // recomputes and takes 8, which its own children notice in turn.
    const uint64_t parentVersion = p ? p->World().version : 0;
    WorldCache& w = mWorld;
    // Versions are unique across transforms, so the parent's version also tells a new parent apart.
    if (w.version != 0 && w.parentVersion == parentVersion && SameBits(w.localPosition, localPosition)
        && SameBits(w.localRotation, localRotation) && SameBits(w.localScale, localScale))
        return w;
    // The same formulas as an uncached walk up the chain, so the bits do not depend on the cache.
    if (p) {
        w.position = p->TransformPoint(localPosition);
        w.rotation = glm::normalize(p->mWorld.rotation * localRotation);
        w.lossyScale = p->mWorld.lossyScale * localScale;
    } else {
        w.position = localPosition;
        w.rotation = localRotation;
        w.lossyScale = localScale;
    }
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parentVersion = parentVersion;
    w.version = sNextVersion++;
    return w;
}

uint64_t Transform::worldVersion() const { return World().version; }

Vec3 Transform::position() const { return World().position; }

void Transform::SetPosition(const Vec3& inWorld)
{
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(inWorld) : inWorld;
}

Quat Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(const Quat& inWorld)
{
    Transform* p = parent();
    // From world = parent * local follows local = inverse(parent) * world. Normalizing keeps
    // rounding errors from building up over repeated sets.
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * inWorld) : glm::normalize(inWorld);
}

Vec3 Transform::lossyScale() const { return World().lossyScale; }

Vec3 Transform::TransformPoint(const Vec3& inLocal) const
{
    Vec3 v = localPosition + localRotation * (localScale * inLocal);
    Transform* p = parent();
    return p ? p->TransformPoint(v) : v;
}

// Undoes TransformPoint from the root down: the parent's part first, then translation, rotation
// and scale. With position 1, scale 2 and no rotation, 3 maps to 7, and here (7 - 1) / 2 gives 3
// back. An axis of scale 0 is left undivided.
Vec3 Transform::InverseTransformPoint(const Vec3& inWorld) const
{
    Transform* p = parent();
    Vec3 v = p ? p->InverseTransformPoint(inWorld) : inWorld;
    v = glm::inverse(localRotation) * (v - localPosition);
    return Vec3(localScale.x != 0 ? v.x / localScale.x : v.x, localScale.y != 0 ? v.y / localScale.y : v.y,
        localScale.z != 0 ? v.z / localScale.z : v.z);
}

Vec3 Transform::TransformDirection(const Vec3& inLocal) const { return rotation() * inLocal; }
Vec3 Transform::InverseTransformDirection(const Vec3& inWorld) const { return glm::inverse(rotation()) * inWorld; }

// The side of the product picks the axes: on the left the turn is about the world's axes, on the
// right about the object's own.
void Transform::Rotate(const Vec3& inEulerDegrees, bool inWorldSpace)
{
    Quat q = math::FromEuler(inEulerDegrees);
    if (inWorldSpace)
        SetRotation(q * rotation());
    else
        localRotation = glm::normalize(localRotation * q);
}

void Transform::LookAt(const Vec3& inWorldTarget, const Vec3& inUp)
{
    Vec3 dir = inWorldTarget - position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it is.
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(math::LookRotation(dir, inUp));
}

} // namespace eng
