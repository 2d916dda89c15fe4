// What OnCollisionEnter receives about the other side of a new solid contact.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point{0.0f}; // world position, midway between the two surfaces where they touch
    Vec3 normal{0.0f}; // unit, pointing from the other collider towards the receiver
    // The two colliders that touch here: for a body of several colliders, the one of them that touched.
    Collider* thisCollider = nullptr; // the receiver's
    Collider* otherCollider = nullptr; // the other side's (the same as Collision::collider)
};

struct Collision {
    Collider* collider = nullptr; // the other collider: of a body with several, the one that touched
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr; // the other collider's rigid body; null for a static collider
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0.0f}; // the other's velocity minus the receiver's, before the step
};

} // namespace eng
