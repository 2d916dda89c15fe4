// One tween's record inside the tweener: what it drives, its timing, and how it reads and writes its target.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace eng {

enum class TweenTarget : uint8_t {
    WorldPosition,
    LocalPosition,
    LocalScale,
    Value, // no transform: the per-step callback receives the value
};

// Which components of the value a tween drives; the others are left as they are at every write.
namespace TweenAxes {
constexpr uint8_t cX = 1, cY = 2, cZ = 4, cAll = 7;
}

struct TweenState {
    TweenId id;
    TweenTarget target = TweenTarget::Value;
    uint8_t axes = TweenAxes::cAll;
    bool hasOwner = false;
    Ref<GameObject> owner;

    Vec3 from{0.0f};
    Vec3 to{0.0f};
    bool fromFixed = false; // from was given: do not read it at the start
    bool toIsOffset = false; // to is added to the start value when the tween starts (punches)
    Vec3 offset{0.0f};

    double createdAt = 0.0; // unscaled clock time of the call that made it
    double delay = 0.0;
    double duration = 0.0;
    Ease ease = cDefaultEase;

    std::function<void()> onComplete;
    std::function<void(float)> onFloat;
    std::function<void(const Vec3&)> onVec3;

    bool started = false;
    bool dead = false; // finished, cancelled or dropped; removed after the current pass

    // The owner was given and has been destroyed since.
    bool OwnerGone() const { return hasOwner && !owner; }
    // Fixes the start and end values; called once, when the delay is over.
    void Begin();
    // Writes the value at progress inT in [0, 1]; inFinished writes the exact end value.
    void Apply(float inT, bool inFinished);
    // Writes inValue on the tween's axes, keeping the object's other components.
    void Write(const Vec3& inValue);
    // The target's current value (zero for value tweens).
    Vec3 Read() const;
};

} // namespace eng
