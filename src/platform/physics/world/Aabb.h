// Axis-aligned box in world space, as returned for a body's colliders.
#pragma once

#include <glm/vec3.hpp>

namespace eng {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

} // namespace eng
