// Description of one collider of a body: its kind, size and placement in the body's frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// Sizes count by their absolute value and are raised to at least 0.001, so a flat box still collides.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f}; // box
    float radius = 0.5f; // sphere, capsule
    float height = 2.0f; // capsule, end to end including both caps
    int axis = 1; // capsule: 0 x, 1 y, 2 z
    // Mesh: a triangle mesh on static bodies, the convex hull of the vertices on moving ones.
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle; not needed for a hull
    glm::vec3 center{0.0f}; // placement in the body's frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace eng
