// Vector and rotation helpers with the engine's conventions: x right, y up, z forward;
// Euler angles apply z, then x, then y (R = Ry * Rx * Rz) and read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float cPi = 3.14159265358979f;
constexpr float cDeg2Rad = cPi / 180.0f;
constexpr float cRad2Deg = 180.0f / cPi;

namespace math {

Quat Identity();
// Rotation from Euler angles in degrees (applied z, then x, then y).
Quat FromEuler(const Vec3& inDegrees);
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& inRotation);
Quat AngleAxis(float inDegrees, const Vec3& inAxis);
// Rotation whose +z is inForward and whose +y leans toward inUp. A zero forward gives identity.
Quat LookRotation(const Vec3& inForward, const Vec3& inUp = Vec3(0, 1, 0));

float Clamp01(float inT);
float Clamp(float inV, float inMin, float inMax);
float Lerp(float inA, float inB, float inT); // t clamped to [0, 1]
Vec3 Lerp(const Vec3& inA, const Vec3& inB, float inT); // t clamped to [0, 1]
// Shortest signed difference from inCurrent to inTarget, in (-180, 180].
float DeltaAngle(float inCurrent, float inTarget);
// Angle interpolation the shorter way round; t clamped to [0, 1].
float LerpAngle(float inA, float inB, float inT);
Quat Slerp(const Quat& inA, const Quat& inB, float inT); // t clamped to [0, 1]
float Repeat(float inT, float inLength);
float MoveTowards(float inCurrent, float inTarget, float inMaxDelta);
// Unsigned angle in degrees between two vectors, 0 when either is zero.
float Angle(const Vec2& inA, const Vec2& inB);
float Angle(const Vec3& inA, const Vec3& inB);

} // namespace math
} // namespace eng
