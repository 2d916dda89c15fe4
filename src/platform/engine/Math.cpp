// Vector and rotation helpers (see Math.h for the conventions).
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace eng::math {

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float inDegrees, const Vec3& inAxis)
{
    float len = glm::length(inAxis);
    if (len <= 0.0f)
        return Identity();
    return glm::angleAxis(inDegrees * cDeg2Rad, inAxis / len);
}

Quat FromEuler(const Vec3& inDegrees)
{
    Quat qx = AngleAxis(inDegrees.x, Vec3(1, 0, 0));
    Quat qy = AngleAxis(inDegrees.y, Vec3(0, 1, 0));
    Quat qz = AngleAxis(inDegrees.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float inDegrees)
{
    float d = std::fmod(inDegrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f) // fmod of a tiny negative can round up to 360
        d -= 360.0f;
    // Snap values that are 360 within float noise back to 0.
    if (360.0f - d < 1e-4f)
        d = 0.0f;
    return d;
}

Vec3 ToEuler(const Quat& inRotation)
{
    // For R = Ry * Rx * Rz: m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x),
    // m10 = cos(x)sin(z), m11 = cos(x)cos(z). glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(inRotation));
    float m12 = m[2][1];
    float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(m12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(Wrap360(x * cRad2Deg), Wrap360(y * cRad2Deg), Wrap360(z * cRad2Deg));
}

Quat LookRotation(const Vec3& inForward, const Vec3& inUp)
{
    float len = glm::length(inForward);
    if (len < 1e-6f)
        return Identity();
    Vec3 z = inForward / len;
    Vec3 x = glm::cross(inUp, z);
    if (glm::length(x) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right axis.
        x = glm::cross(std::fabs(z.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float Clamp01(float inT) { return std::clamp(inT, 0.0f, 1.0f); }
float Clamp(float inV, float inMin, float inMax) { return std::clamp(inV, inMin, inMax); }
float Lerp(float inA, float inB, float inT) { return inA + (inB - inA) * Clamp01(inT); }
Vec3 Lerp(const Vec3& inA, const Vec3& inB, float inT) { return inA + (inB - inA) * Clamp01(inT); }

float Repeat(float inT, float inLength) { return inT - std::floor(inT / inLength) * inLength; }

float DeltaAngle(float inCurrent, float inTarget)
{
    float d = Repeat(inTarget - inCurrent, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

float LerpAngle(float inA, float inB, float inT) { return inA + DeltaAngle(inA, inB) * Clamp01(inT); }

Quat Slerp(const Quat& inA, const Quat& inB, float inT) { return glm::normalize(glm::slerp(inA, inB, Clamp01(inT))); }

float MoveTowards(float inCurrent, float inTarget, float inMaxDelta)
{
    if (std::fabs(inTarget - inCurrent) <= inMaxDelta)
        return inTarget;
    return inCurrent + (inTarget > inCurrent ? inMaxDelta : -inMaxDelta);
}

template <class V> static float AngleImpl(const V& inA, const V& inB)
{
    float la = glm::length(inA), lb = glm::length(inB);
    if (la < 1e-12f || lb < 1e-12f)
        return 0.0f;
    float c = std::clamp(glm::dot(inA, inB) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * cRad2Deg;
}

float Angle(const Vec2& inA, const Vec2& inB) { return AngleImpl(inA, inB); }
float Angle(const Vec3& inA, const Vec3& inB) { return AngleImpl(inA, inB); }

} // namespace eng::math
