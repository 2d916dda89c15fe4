// A rigid body for an object: its solid colliders (and those of children without a body of their own)
// move as one, driven by forces and gravity, or by its transform when kinematic.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/world/BodyId.h"

namespace eng {

class BodySync;
class Collider;
class ContactDispatch;
class PhysicsSystem;

class Rigidbody : public Component {
public:
    // Fields (scene files set them); the setters push to the body at once, plain writes before the next step.
    float mass = 1.0f;
    float drag = 0.0f; // per second: v *= max(0, 1 - drag * dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false; // moved by its transform before each step
    bool interpolate = false; // draw between the last two steps (GetRenderPose)

    ~Rigidbody() override;

    void SetMass(float inMass);
    float GetMass() const { return mass; }
    void SetDrag(float inDrag);
    float GetDrag() const { return drag; }
    void SetAngularDrag(float inAngularDrag);
    float GetAngularDrag() const { return angularDrag; }
    void SetUseGravity(bool inUseGravity) { useGravity = inUseGravity; }
    void SetKinematic(bool inKinematic) { isKinematic = inKinematic; }

    // In the object's frame; the object stays where it is. Default: the object's origin.
    void SetCenterOfMass(Vec3 inLocal);
    Vec3 centerOfMass() const { return mCenterOfMass; }
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(Vec3 inVelocity);
    Vec3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(Vec3 inAngularVelocity);

    // Forces act during the next step only.
    void AddForce(Vec3 inForce);
    void AddForceAtPosition(Vec3 inForce, Vec3 inWorldPoint);
    void AddTorque(Vec3 inWorldTorque);

    // Moves the object and its body at once (setting the transform does the same before the next step).
    void MovePosition(Vec3 inWorldPosition);
    void MoveRotation(Quat inWorldRotation);

    // With interpolate on and a moving body: true, and the pose between the last two steps for this frame.
    bool GetRenderPose(Vec3& outPosition, Quat& outRotation) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BodySync;
    friend class ContactDispatch;
    // The system with bodies brought up to date, when this body is in its world; else null.
    PhysicsSystem* LiveSystem() const;

    Vec3 mCenterOfMass{0.0f};

    // Kept by the physics system's body sync alone: how this body is in the world and what it was given.
    struct Sync {
        bool registered = false;
        Transform* transform = nullptr; // its object's, kept while registered (it never changes)
        bool dirty = true;
        BodyId body;
        float pushedMass = 0.0f;
        float pushedDrag = 0.0f;
        float pushedAngularDrag = 0.0f;
        bool builtKinematic = false;
        bool builtGravity = true;
        Vec3 syncedLocalPosition{0.0f}; // a moving body's transform as last written or pushed
        Quat syncedLocalRotation{1, 0, 0, 0};
        uint64_t pushedVersion = 0; // a kinematic body's transform as last pushed
        Vec3 pushedPosition{0.0f};
        Quat pushedRotation{1, 0, 0, 0};
        Vec3 velocityBeforeStep{0.0f};
        bool showsInterpolated = false; // the transform holds the drawn pose, not the simulated one
        std::vector<Ref<Collider>> parts; // its solid colliders, in the order of the body's shapes
    } mSync;
};

} // namespace eng
