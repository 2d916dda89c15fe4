// The tweening service: moves, scales and values over time, advanced once per frame after LateUpdate
// with unscaled frame time, so entrance animations play while the game is paused.
// This folder is bg_tween: this service, one tween and its settings (Tween.h), its timing (TweenState.h)
// and the easing curves (Ease.h).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Subsystem.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct TweenState;

// Timing: a tween's clock starts at the call that makes it (unscaled engine time). With delay d and
// duration T it holds still until d, reads its start value then (unless SetFrom fixed it), and writes its
// exact target at d + T, then calls OnComplete once.
//
// Several tweens on one object: each writes only its own axes, so tweens of different axes combine.
// Tweens of the same axis all run; each frame they write in the order they started, so the one that
// started last wins while it runs (an earlier, longer one takes over again once the later one ends).
//
// A tween of a destroyed object is dropped silently, without OnComplete. Callbacks may start and cancel
// tweens freely; a tween started from a callback counts its time from that moment.
class Tweener final : public Subsystem {
public:
    Tweener(); // becomes the instance Get() returns; register it with Engine::AddSubsystem
    ~Tweener() override;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    static Tweener& Get(); // asserts that a tweener exists
    static Tweener* TryGet();

    // One axis of the world position (the other axes keep whatever they hold at each step).
    Tween MoveX(GameObject* inObject, float inTo, double inSeconds);
    Tween MoveY(GameObject* inObject, float inTo, double inSeconds);
    Tween MoveZ(GameObject* inObject, float inTo, double inSeconds);
    // One axis of the position relative to the parent.
    Tween MoveLocalX(GameObject* inObject, float inTo, double inSeconds);
    Tween MoveLocalY(GameObject* inObject, float inTo, double inSeconds);
    Tween MoveLocalZ(GameObject* inObject, float inTo, double inSeconds);
    Tween Move(GameObject* inObject, const Vec3& inTo, double inSeconds);
    Tween MoveLocal(GameObject* inObject, const Vec3& inTo, double inSeconds);

    // Local scale.
    Tween ScaleTo(GameObject* inObject, const Vec3& inTo, double inSeconds);
    // Shows inFrom at once and grows back to the scale the object has now.
    Tween ScaleFrom(GameObject* inObject, const Vec3& inFrom, double inSeconds);
    // Pushes the scale out by inAmount and springs back, ending exactly at the scale it started from.
    Tween PunchScale(GameObject* inObject, const Vec3& inAmount, double inSeconds);

    // A number from inFrom to inTo, handed to inOnStep at every step once the delay is over (the last step
    // gets exactly inTo). inOwner may be null; with an owner, Cancel and IsTweening of it include the tween
    // and it is dropped when the owner is destroyed.
    Tween Value(GameObject* inOwner, float inFrom, float inTo, double inSeconds, std::function<void(float)> inOnStep);
    Tween Value(
        GameObject* inOwner, const Vec3& inFrom, const Vec3& inTo, double inSeconds, std::function<void(const Vec3&)> inOnStep);

    // Any tween of the object that is waiting out its delay or running.
    bool IsTweening(const GameObject* inObject) const;
    bool IsActive(TweenId inId) const;
    // Removes the tweens without completing them: no final value, no OnComplete.
    void Cancel(const GameObject* inObject);
    void Cancel(TweenId inId);
    void CancelAll();
    size_t ActiveCount() const;

    void AfterLateUpdate(double inUnscaledFrameTime) override;

private:
    friend class Tween;

    Tween Add(std::unique_ptr<TweenState> inState);
    std::unique_ptr<TweenState> NewState(const char* inCall, GameObject* inObject, bool inNeedsObject, double inSeconds);
    Tween NewMove(const char* inCall, GameObject* inObject, bool inWorld, uint8_t inAxes, const Vec3& inTo, double inSeconds);
    TweenState* Find(TweenId inId) const;
    void Step(TweenState& ioState, double inNow);
    void Purge();

    std::vector<std::unique_ptr<TweenState>> mRunning; // in the order they started
    std::vector<std::unique_ptr<TweenState>> mWaiting; // in their delay, in the order they were made
    std::vector<TweenState*> mPassOrder; // scratch of the current pass
    bool mInPass = false;
};

} // namespace eng
