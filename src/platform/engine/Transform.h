// Position, rotation and scale of an object, local to its parent, with world values derived on demand
// and cached. The local values are plain fields that anyone may write, so a cached world value is
// checked against the local values and the parent's cache it came from before it is used: a change
// anywhere up the chain shows in every child at its next read, with the same bits as a fresh
// computation.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class Transform : public Component {
public:
    Vec3 localPosition{0.0f};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1.0f};

    Transform* parent() const;
    void SetParent(Transform* inParent, bool inWorldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int inIndex) const;
    // Direct or deeper child by "a/b/c" path; nullptr when absent.
    Transform* Find(const std::string& inPath) const;

    Vec3 position() const;
    void SetPosition(const Vec3& inWorld);
    Quat rotation() const;
    void SetRotation(const Quat& inWorld);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& inDegrees) { SetRotation(math::FromEuler(inDegrees)); }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& inDegrees) { localRotation = math::FromEuler(inDegrees); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& inLocal) const;
    Vec3 InverseTransformPoint(const Vec3& inWorld) const;
    Vec3 TransformDirection(const Vec3& inLocal) const; // rotation only
    Vec3 InverseTransformDirection(const Vec3& inWorld) const;

    void Rotate(const Vec3& inEulerDegrees, bool inWorldSpace = false);
    void LookAt(const Vec3& inWorldTarget, const Vec3& inUp = Vec3(0, 1, 0));

    // Changes whenever the world position, rotation or scale may have changed (this object's local
    // values, or a parent's, or the parent itself); never 0. Lets callers skip unchanged objects.
    uint64_t worldVersion() const;

private:
    // World values as last computed, with what they were computed from.
    struct WorldCache {
        Vec3 localPosition{0.0f};
        Quat localRotation{1, 0, 0, 0};
        Vec3 localScale{1.0f};
        uint64_t parentVersion = 0;
        uint64_t version = 0; // 0: never computed
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 lossyScale{1.0f};
    };
    const WorldCache& World() const;

    mutable WorldCache mWorld;
};

} // namespace eng
