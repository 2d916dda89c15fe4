// Conversions between glm values and Bullet's math types (internal to the physics layer).
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

inline btVector3 ToBt(const glm::vec3& inV) { return btVector3(inV.x, inV.y, inV.z); }

// Bullet's constructor takes w last and glm's takes it first, so the order must be swapped here
// and in ToGlm.
inline btQuaternion ToBt(const glm::quat& inQ) { return btQuaternion(inQ.x, inQ.y, inQ.z, inQ.w); }

// The casts narrow the values when Bullet is built with double precision.
inline glm::vec3 ToGlm(const btVector3& inV) { return glm::vec3(float(inV.x()), float(inV.y()), float(inV.z())); }

inline glm::quat ToGlm(const btQuaternion& inQ)
{
    return glm::quat(float(inQ.w()), float(inQ.x()), float(inQ.y()), float(inQ.z()));
}

// The rotation must not have zero length, because Bullet divides by its squared length.
inline btTransform ToBt(const glm::vec3& inPosition, const glm::quat& inRotation)
{
    return btTransform(ToBt(inRotation), ToBt(inPosition));
}

} // namespace eng
