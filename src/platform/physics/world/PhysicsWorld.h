// The rigid-body world (Bullet underneath): bodies behind checked ids, one fixed step
// per Step call with the engine's drag, and the trigger and contact events of that step.
// This folder is the bg_physics library: plain value types (BodyDesc, ShapeDesc, BodyId, Aabb,
// TriggerPair, ContactBegin, WorldSettings) and this class; Bullet is seen only by the .cpp
// files and by bullet/ (the records behind the ids, shapes, math conversions, the drag world,
// the event scan). The engine's components that use it live one folder up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/world/Aabb.h"
#include "platform/physics/world/BodyDesc.h"
#include "platform/physics/world/BodyId.h"
#include "platform/physics/world/ContactBegin.h"
#include "platform/physics/world/ShapeDesc.h"
#include "platform/physics/world/TriggerPair.h"
#include "platform/physics/world/WorldSettings.h"

namespace eng {

// Poses in and out are the body's pose as the scene places it, never the centre-of-mass
// frame. Calls with an id that is null or names a destroyed body do nothing and return
// zero values. Single-threaded; the same calls in the same order give bit-identical results.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& inSettings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId CreateBody(const BodyDesc& inDesc);
    void DestroyBody(BodyId inId);
    bool IsValid(BodyId inId) const;
    size_t GetBodyCount() const;

    // A disabled body is out of the world: no forces, contacts or events until enabled again,
    // and an overlap that still holds then is entered anew.
    void SetEnabled(BodyId inId, bool inEnabled);
    bool IsEnabled(BodyId inId) const;
    // Both rebuild the body in place: its overlaps start over, as after SetEnabled.
    void SetType(BodyId inId, BodyType inType);
    void SetTrigger(BodyId inId, bool inIsTrigger);
    BodyType GetType(BodyId inId) const;
    bool IsTrigger(BodyId inId) const;

    // Setting the pose is a jump: the interpolated pose goes there at once. Kinematic bodies
    // are moved this way before each step and push dynamic ones on their way.
    void SetPose(BodyId inId, glm::vec3 inPosition, glm::quat inRotation);
    glm::vec3 GetPosition(BodyId inId) const;
    glm::quat GetRotation(BodyId inId) const;
    // Makes inChild (meant for a kinematic body, such as a trigger carried by a moving one) follow
    // inParent at an offset in the parent's frame: it goes there now, whenever the parent's pose is
    // set, and after each step before that step's events are read, so it is never a step behind.
    // An attachment that would make a body follow itself is refused.
    void Attach(BodyId inChild, BodyId inParent, glm::vec3 inLocalPosition, glm::quat inLocalRotation);
    void Detach(BodyId inChild);
    BodyId GetParent(BodyId inChild) const; // null when it follows no body (or its parent is gone)
    // Between the pose before the last step (inAlpha 0) and after it (inAlpha 1).
    void GetInterpolatedPose(BodyId inId, float inAlpha, glm::vec3& outPosition, glm::quat& outRotation) const;

    void SetMass(BodyId inId, float inMass);
    float GetMass(BodyId inId) const;
    void SetDrag(BodyId inId, float inDrag);
    float GetDrag(BodyId inId) const;
    void SetAngularDrag(BodyId inId, float inAngularDrag);
    float GetAngularDrag(BodyId inId) const;
    // In the body's frame; the body's pose stays where it is.
    void SetCenterOfMass(BodyId inId, glm::vec3 inLocal);
    glm::vec3 GetCenterOfMass(BodyId inId) const;
    glm::vec3 GetWorldCenterOfMass(BodyId inId) const;

    // Velocity of the centre of mass; angular velocity in radians per second, world axes.
    glm::vec3 GetVelocity(BodyId inId) const;
    void SetVelocity(BodyId inId, glm::vec3 inVelocity);
    glm::vec3 GetAngularVelocity(BodyId inId) const;
    void SetAngularVelocity(BodyId inId, glm::vec3 inAngularVelocity);

    // Forces act during the next Step only (dynamic, enabled bodies).
    void AddForce(BodyId inId, glm::vec3 inForce);
    void AddForceAtPosition(BodyId inId, glm::vec3 inForce, glm::vec3 inWorldPoint);
    void AddTorque(BodyId inId, glm::vec3 inWorldTorque);

    // World bounds of the body's colliders (its position alone when it has none).
    Aabb GetBounds(BodyId inId) const;
    uint64_t GetUserData(BodyId inId) const;

    glm::vec3 GetGravity() const;
    void SetGravity(glm::vec3 inGravity);
    float GetFixedStep() const;

    // One fixed step: this step's forces act, then drag scales the velocities
    // (v *= max(0, 1 - drag * dt), the same for angular drag), then bodies move
    // and the step's events are collected from the poses the step ends with.
    void Step();
    // Events of the last step, sorted by body index.
    const std::vector<TriggerPair>& TriggerPairs() const;
    const std::vector<ContactBegin>& ContactBegins() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace eng
