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

class Behaviour;
class BodySync;
class ContactDispatch;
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
    bool isTrigger = false; // overlaps are reported, nothing is pushed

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
    friend class BodySync;
    friend class ContactDispatch;

    // Kept by the physics system's body sync alone: how this collider is in the world.
    struct Sync {
        bool registered = false;
        Transform* transform = nullptr; // its object's, kept while registered (it never changes)
        uint64_t order = 0; // registration serial: events are delivered in this order
        bool dirty = true; // its body must be rebuilt at the next sync
        Rigidbody* rigidbody = nullptr; // registered rigid body it belongs to
        bool inCompound = false; // a solid part of rigidbody's body
        BodyId body; // its own body (static, or a trigger following a rigid body)
        ShapeKey builtKey;
        bool builtTrigger = false;
        Vec3 builtLocalScale{1.0f};
        // What its own body was last given: the world pose, or the offset from its rigid body.
        uint64_t pushedVersion = 0;
        uint64_t pushedParentVersion = 0;
        Vec3 pushedPosition{0.0f};
        Quat pushedRotation{1, 0, 0, 0};
    } mSync;

    // Kept by the contact dispatch: the behaviours that hear this collider's events, and the
    // components they were found among (a change there means looking again).
    struct Receivers {
        std::vector<Behaviour*> behaviours;
        std::vector<Handle> seen;
    } mReceivers;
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
    float height = 2.0f; // end to end, caps included
    int direction = 1; // 0 x, 1 y, 2 z

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

// Filled by code. A triangle mesh on static colliders, the convex hull of the vertices on moving ones.
// Editing the arrays in place keeps their sizes: swap in new arrays so the change is seen.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle
    bool convex = false;

    ShapeDesc MakeShape(Vec3 inScale) const override;

protected:
    ShapeKey Key() const override;
};

// World bounds of a shape placed at a pose (sizes already scaled).
Bounds ShapeBounds(const ShapeDesc& inShape, Vec3 inPosition, Quat inRotation);

} // namespace eng
