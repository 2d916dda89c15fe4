// Small builders shared by the physics tests.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/world/PhysicsWorld.h"

namespace eng::test {

// Sizes are half extents, so the default 0.5 gives a unit cube; BoxBody wraps a single Box centred
// on the body's origin, ready for a test to adjust before CreateBody.
inline ShapeDesc Box(glm::vec3 inHalfExtents, glm::vec3 inCenter = glm::vec3(0.0f))
{
    ShapeDesc shape;
    shape.type = ShapeType::Box;
    shape.halfExtents = inHalfExtents;
    shape.center = inCenter;
    return shape;
}

inline BodyDesc BoxBody(BodyType inType, glm::vec3 inPosition, glm::vec3 inHalfExtents = glm::vec3(0.5f), bool inTrigger = false)
{
    BodyDesc desc;
    desc.type = inType;
    desc.position = inPosition;
    desc.shapes.push_back(Box(inHalfExtents));
    desc.isTrigger = inTrigger;
    // Set explicitly, so spin is undamped unless a test chooses its own value.
    desc.angularDrag = 0.0f;
    return desc;
}

inline glm::quat AngleAxis(float inDegrees, glm::vec3 inAxis)
{
    return glm::angleAxis(glm::radians(inDegrees), glm::normalize(inAxis));
}

} // namespace eng::test
