// Collider shapes, bounds and their link to the physics system.
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace eng {
namespace {

Vec3 Abs(Vec3 inV) { return glm::abs(inV); }

float MaxOf(float inA, float inB) { return std::max(std::fabs(inA), std::fabs(inB)); }

} // namespace

Collider::~Collider()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Unregister(*this);
}

void Collider::OnEnable()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Register(*this);
}

void Collider::OnDisable()
{
    if (PhysicsSystem* s = PhysicsSystem::TryGet())
        s->mBodies.Unregister(*this);
}

Bounds Collider::bounds() const
{
    PhysicsSystem* s = mSync.registered ? PhysicsSystem::TryGet() : nullptr;
    if (s) {
        s->SyncBodies();
        // Where the transform is now, also when it moved since the last step.
        s->mBodies.Push(const_cast<Collider&>(*this));
    }
    if (s && s->World().IsValid(mSync.body)) {
        const Aabb box = s->World().GetBounds(mSync.body);
        return Bounds{box.Center(), box.Extents()};
    }
    const Transform* t = transform();
    if (!t)
        return Bounds{};
    return ShapeBounds(MakeShape(t->lossyScale()), t->position(), t->rotation());
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (PhysicsSystem* s = mSync.registered ? PhysicsSystem::TryGet() : nullptr) {
        s->SyncBodies();
        return mSync.rigidbody;
    }
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds ShapeBounds(const ShapeDesc& inShape, Vec3 inPosition, Quat inRotation)
{
    const Quat rotation = inRotation * inShape.rotation;
    const Vec3 center = inPosition + inRotation * inShape.center;
    // Extents of a box turned by R: |R| times the half sizes.
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat3 absR;
    for (int c = 0; c < 3; ++c)
        absR[c] = Abs(r[c]);
    switch (inShape.type) {
    case ShapeType::Box:
        return Bounds{center, absR * Abs(inShape.halfExtents)};
    case ShapeType::Sphere:
        return Bounds{center, Vec3(std::fabs(inShape.radius))};
    case ShapeType::Capsule: {
        const float radius = std::fabs(inShape.radius);
        Vec3 half(0.0f);
        half[std::clamp(inShape.axis, 0, 2)] = std::max(0.0f, std::fabs(inShape.height) * 0.5f - radius);
        return Bounds{center, absR * half + Vec3(radius)};
    }
    case ShapeType::Mesh: {
        if (inShape.vertices.empty())
            return Bounds{center, Vec3(0.0f)};
        Vec3 lo(INFINITY), hi(-INFINITY);
        for (const Vec3& v : inShape.vertices) {
            const Vec3 w = center + rotation * v;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    }
    return Bounds{center, Vec3(0.0f)};
}

// ---- shapes ----

ShapeDesc BoxCollider::MakeShape(Vec3 inScale) const
{
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.halfExtents = Abs(size * inScale) * 0.5f;
    s.center = center * inScale;
    return s;
}

ShapeKey BoxCollider::Key() const { return {{center.x, center.y, center.z, size.x, size.y, size.z}}; }

ShapeDesc SphereCollider::MakeShape(Vec3 inScale) const
{
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = std::fabs(radius) * std::max(MaxOf(inScale.x, inScale.y), std::fabs(inScale.z));
    s.center = center * inScale;
    return s;
}

ShapeKey SphereCollider::Key() const { return {{center.x, center.y, center.z, radius}}; }

ShapeDesc CapsuleCollider::MakeShape(Vec3 inScale) const
{
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.axis = std::clamp(direction, 0, 2);
    // The radius grows with the larger of the two cross axes, the height with the capsule's own axis.
    const int a = (s.axis + 1) % 3, b = (s.axis + 2) % 3;
    s.radius = std::fabs(radius) * MaxOf(inScale[a], inScale[b]);
    s.height = std::fabs(height * inScale[s.axis]);
    s.center = center * inScale;
    return s;
}

ShapeKey CapsuleCollider::Key() const { return {{center.x, center.y, center.z, radius, height, float(direction)}}; }

ShapeDesc MeshCollider::MakeShape(Vec3 inScale) const
{
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.vertices.reserve(vertices.size());
    for (const Vec3& v : vertices)
        s.vertices.push_back(v * inScale);
    s.indices = indices;
    return s;
}

ShapeKey MeshCollider::Key() const
{
    ShapeKey key{{float(vertices.size()), float(indices.size()), convex ? 1.0f : 0.0f}};
    key.data = vertices.data();
    return key;
}

ENG_REFLECT(Collider, eng::Component) { r.Field("isTrigger", &Collider::isTrigger); }

ENG_REFLECT(BoxCollider, eng::Collider) { r.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size); }

ENG_REFLECT(SphereCollider, eng::Collider)
{
    r.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

ENG_REFLECT(CapsuleCollider, eng::Collider)
{
    r.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ENG_REFLECT(MeshCollider, eng::Collider)
{
    r.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices).Field("convex", &MeshCollider::convex);
}

} // namespace eng
