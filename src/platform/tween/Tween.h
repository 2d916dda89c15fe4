// The handle a tween call returns: sets the tween's options and reads whether it is still going.
#pragma once

#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace eng {

class Tweener;

// Names one tween for good: ids are never reused in a run, so an old id never cancels a newer tween.
struct TweenId {
    uint64_t value = 0; // 0 names no tween
    bool IsNull() const { return value == 0; }
    bool operator==(const TweenId&) const = default;
};

// A light handle; copying it refers to the same tween. Once the tween has finished or been
// cancelled every setter does nothing, so a handle kept around is always safe to use.
class Tween {
public:
    Tween() = default; // names no tween

    TweenId Id() const { return mId; }
    // Waiting out its delay or running.
    bool IsActive() const;

    // Unscaled seconds from the call that made the tween until it starts; meant to be set right away.
    Tween& SetDelay(double inSeconds);
    Tween& SetEase(Ease inEase);
    // Fixes the start value instead of reading it when the tween starts, and shows it at once
    // (so the object sits at the start during the delay). Only the tween's own axes are written.
    Tween& SetFrom(float inFrom); // every axis the tween drives starts at inFrom
    Tween& SetFrom(const Vec3& inFrom);
    // Called once when the tween reaches its end; never for a cancelled or dropped tween.
    Tween& OnComplete(std::function<void()> inCallback);
    void Cancel();

private:
    friend class Tweener;
    Tween(Tweener* inTweener, TweenId inId)
        : mTweener(inTweener)
        , mId(inId)
    {
    }

    Tweener* mTweener = nullptr;
    TweenId mId;
};

} // namespace eng
