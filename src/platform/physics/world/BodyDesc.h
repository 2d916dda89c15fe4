// Description of a body to create: how it moves, its colliders and its starting values.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/world/ShapeDesc.h"

namespace eng {

enum class BodyType {
    Static, // never moves unless its pose is set
    Dynamic, // moved by forces, gravity and contacts
    Kinematic, // moved only by SetPose before each step; pushes dynamic bodies
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    std::vector<ShapeDesc> shapes; // none is allowed: a dynamic body then has unit inertia
    bool isTrigger = false; // overlaps are reported, nothing is pushed
    float mass = 1.0f; // dynamic only
    float drag = 0.0f; // per second: v *= max(0, 1 - drag * dt) each step
    float angularDrag = 0.05f;
    glm::vec3 centerOfMass{0.0f}; // in the body's frame
    bool useGravity = true;
    glm::vec3 position{0.0f}; // the body's pose as the scene places it
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t userData = 0; // the caller's own value, handed back by GetUserData
};

} // namespace eng
