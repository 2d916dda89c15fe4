// A solid contact between two bodies that was not there in the step before.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/world/BodyId.h"

namespace eng {

struct ContactBegin {
    BodyId a; // the one with the lower index
    BodyId b;
    glm::vec3 point{0.0f}; // first contact point, on b's surface
    glm::vec3 normal{0.0f}; // unit, pointing from b towards a
    // Distance along the normal to a's surface (negative while they overlap): the point on a's
    // surface is point + normal * separation.
    float separation = 0.0f;
    // Which of each body's shapes (its place in BodyDesc::shapes) the point is on; -1 when unknown.
    int shapeA = -1;
    int shapeB = -1;
};

} // namespace eng
