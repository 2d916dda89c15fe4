// Colliders: the shapes an object offers to the physics world (box, sphere, capsule, mesh).
// Solid colliders under a Rigidbody move with it; the others are static or follow their transform.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/world/BodyId.h"
#include "platform/physics/world/ShapeDesc.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

// The values a shape is built from; when they change the body is rebuilt before the next step.
struct ShapeKey {
    std::array<float, 8> values{};
    const void* data = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;  // overlaps are reported, nothing is pushed

    ~Collider() override;

    // World bounds: from the world when the collider has a body of its own, else from shape and transform.
    Bounds bounds() const;
    // The nearest active Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in this object's frame, sizes multiplied by inScale (the object's lossy scale).
    virtual ShapeDesc MakeShape(Vec3 inScale) const = 0;

protected:
    virtual ShapeKey Key() const = 0;

private:
    friend class PhysicsSystem;

    bool mRegistered = false;
    uint64_t mOrder = 0;            // registration serial: events are delivered in this order
    bool mDirty = true;             // its body must be rebuilt at the next sync
    Rigidbody* mRigidbody = nullptr;  // registered rigid body it belongs to
    bool mInCompound = false;       // a solid part of mRigidbody's body
    BodyId mBody;                   // its own body (static, or a trigger following a rigid body)
    ShapeKey mBuiltKey;
    bool mBuiltTrigger = false;
    Vec3 mBuiltLocalScale{1.0f};
    Vec3 mPushedPosition{0.0f};  // world pose its own body was last given
    Quat mPushedRotation{1, 0, 0, 0};
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

// Filled by code. A triangle mesh on static colliders, the convex hull of the vertices on moving ones.
// Editing the arrays in place keeps their sizes: swap in new arrays so the change is seen.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    bool convex = false;

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

// World bounds of a shape placed at a pose (sizes already scaled).
Bounds ShapeBounds(const ShapeDesc& inShape, Vec3 inPosition, Quat inRotation);

}  // namespace eng
