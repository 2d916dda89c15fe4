// The tweening service: tween records, the per-frame pass, cancelling and look-ups.
#include "platform/tween/Tweener.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {

Tweener* sInstance = nullptr;
uint64_t sNextId = 1; // process-wide, so ids stay unique across tweeners

// Sums of 1/60 s frames drift by far less than this; it keeps "at exactly d + T" on the right frame.
constexpr double cTimeEpsilon = 1e-6;

double Now()
{
    Engine* e = Engine::TryGet();
    assert(e && "tweens need a running engine");
    return e ? e->GetClock().unscaledTime : 0.0;
}

} // namespace

Tweener::Tweener()
{
    assert(!sInstance && "only one tweener at a time");
    sInstance = this;
}

Tweener::~Tweener()
{
    if (sInstance == this)
        sInstance = nullptr;
}

Tweener& Tweener::Get()
{
    assert(sInstance && "no tweener has been created");
    return *sInstance;
}

Tweener* Tweener::TryGet() { return sInstance; }

// ---- making tweens ----

std::unique_ptr<TweenState> Tweener::NewState(const char* inCall, GameObject* inObject, bool inNeedsObject, double inSeconds)
{
    if (inNeedsObject && !inObject) {
        Debug::LogError(std::string("Tween: ") + inCall + " was given no object; nothing is animated");
        return nullptr;
    }
    double seconds = inSeconds;
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        Debug::LogError(std::string("Tween: ") + inCall + " of '" + (inObject ? inObject->name : "") + "' has an invalid time "
            + std::to_string(inSeconds) + "; it ends at once");
        seconds = 0.0;
    }
    auto s = std::make_unique<TweenState>();
    s->id = TweenId{sNextId++};
    s->hasOwner = inObject != nullptr;
    s->owner = inObject;
    s->duration = seconds;
    s->createdAt = Now();
    return s;
}

Tween Tweener::Add(std::unique_ptr<TweenState> inState)
{
    if (!inState)
        return {};
    TweenId id = inState->id;
    // Appending is safe during a pass: the pass walks its own list of pointers.
    mWaiting.push_back(std::move(inState));
    return Tween(this, id);
}

Tween Tweener::NewMove(const char* inCall, GameObject* inObject, bool inWorld, uint8_t inAxes, const Vec3& inTo, double inSeconds)
{
    auto s = NewState(inCall, inObject, true, inSeconds);
    if (s) {
        s->target = inWorld ? TweenTarget::WorldPosition : TweenTarget::LocalPosition;
        s->axes = inAxes;
        s->to = inTo;
    }
    return Add(std::move(s));
}

Tween Tweener::MoveX(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveX", inObject, true, TweenAxes::cX, Vec3(inTo, 0, 0), inSeconds);
}
Tween Tweener::MoveY(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveY", inObject, true, TweenAxes::cY, Vec3(0, inTo, 0), inSeconds);
}
Tween Tweener::MoveZ(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveZ", inObject, true, TweenAxes::cZ, Vec3(0, 0, inTo), inSeconds);
}
Tween Tweener::MoveLocalX(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveLocalX", inObject, false, TweenAxes::cX, Vec3(inTo, 0, 0), inSeconds);
}
Tween Tweener::MoveLocalY(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveLocalY", inObject, false, TweenAxes::cY, Vec3(0, inTo, 0), inSeconds);
}
Tween Tweener::MoveLocalZ(GameObject* inObject, float inTo, double inSeconds)
{
    return NewMove("MoveLocalZ", inObject, false, TweenAxes::cZ, Vec3(0, 0, inTo), inSeconds);
}
Tween Tweener::Move(GameObject* inObject, const Vec3& inTo, double inSeconds)
{
    return NewMove("Move", inObject, true, TweenAxes::cAll, inTo, inSeconds);
}
Tween Tweener::MoveLocal(GameObject* inObject, const Vec3& inTo, double inSeconds)
{
    return NewMove("MoveLocal", inObject, false, TweenAxes::cAll, inTo, inSeconds);
}

Tween Tweener::ScaleTo(GameObject* inObject, const Vec3& inTo, double inSeconds)
{
    auto s = NewState("ScaleTo", inObject, true, inSeconds);
    if (s) {
        s->target = TweenTarget::LocalScale;
        s->to = inTo;
    }
    return Add(std::move(s));
}

Tween Tweener::ScaleFrom(GameObject* inObject, const Vec3& inFrom, double inSeconds)
{
    auto s = NewState("ScaleFrom", inObject, true, inSeconds);
    if (!s)
        return {};
    s->target = TweenTarget::LocalScale;
    s->to = inObject->transform()->localScale;
    Tween t = Add(std::move(s));
    t.SetFrom(inFrom);
    return t;
}

Tween Tweener::PunchScale(GameObject* inObject, const Vec3& inAmount, double inSeconds)
{
    auto s = NewState("PunchScale", inObject, true, inSeconds);
    if (s) {
        s->target = TweenTarget::LocalScale;
        s->toIsOffset = true;
        s->offset = inAmount;
        s->ease = Ease::Punch;
    }
    return Add(std::move(s));
}

Tween Tweener::Value(GameObject* inOwner, float inFrom, float inTo, double inSeconds, std::function<void(float)> inOnStep)
{
    auto s = NewState("Value", inOwner, false, inSeconds);
    if (s) {
        s->target = TweenTarget::Value;
        s->axes = TweenAxes::cX;
        s->from = Vec3(inFrom, 0, 0);
        s->to = Vec3(inTo, 0, 0);
        s->fromFixed = true;
        s->onFloat = std::move(inOnStep);
    }
    return Add(std::move(s));
}

Tween Tweener::Value(
    GameObject* inOwner, const Vec3& inFrom, const Vec3& inTo, double inSeconds, std::function<void(const Vec3&)> inOnStep)
{
    auto s = NewState("Value", inOwner, false, inSeconds);
    if (s) {
        s->target = TweenTarget::Value;
        s->from = inFrom;
        s->to = inTo;
        s->fromFixed = true;
        s->onVec3 = std::move(inOnStep);
    }
    return Add(std::move(s));
}

// ---- look-ups and cancelling ----

TweenState* Tweener::Find(TweenId inId) const
{
    if (inId.IsNull())
        return nullptr;
    for (auto* list : {&mRunning, &mWaiting})
        for (auto& s : *list)
            if (s->id == inId && !s->dead)
                return s.get();
    return nullptr;
}

bool Tweener::IsActive(TweenId inId) const
{
    TweenState* s = Find(inId);
    return s && !s->OwnerGone();
}

bool Tweener::IsTweening(const GameObject* inObject) const
{
    if (!inObject)
        return false;
    for (auto* list : {&mRunning, &mWaiting})
        for (auto& s : *list)
            if (!s->dead && s->hasOwner && s->owner.Get() == inObject)
                return true;
    return false;
}

size_t Tweener::ActiveCount() const
{
    size_t n = 0;
    for (auto* list : {&mRunning, &mWaiting})
        for (auto& s : *list)
            n += (!s->dead && !s->OwnerGone()) ? 1 : 0;
    return n;
}

void Tweener::Cancel(const GameObject* inObject)
{
    if (!inObject)
        return;
    for (auto* list : {&mRunning, &mWaiting})
        for (auto& s : *list)
            if (s->hasOwner && s->owner.Get() == inObject)
                s->dead = true;
    Purge();
}

void Tweener::Cancel(TweenId inId)
{
    if (TweenState* s = Find(inId)) {
        s->dead = true;
        Purge();
    }
}

void Tweener::CancelAll()
{
    for (auto* list : {&mRunning, &mWaiting})
        for (auto& s : *list)
            s->dead = true;
    Purge();
}

void Tweener::Purge()
{
    // During a pass the records stay in place (the pass and a running callback still use them).
    if (mInPass)
        return;
    std::vector<std::unique_ptr<TweenState>> graveyard;
    std::vector<std::unique_ptr<TweenState>> running;
    std::vector<std::unique_ptr<TweenState>> waiting;
    running.reserve(mRunning.size() + mWaiting.size());
    waiting.reserve(mWaiting.size());
    for (auto& s : mRunning)
        (s->dead ? graveyard : running).push_back(std::move(s));
    // Waiting records that started during the pass go after the running ones, in the order they started.
    for (auto& s : mWaiting)
        (s->dead ? graveyard : (s->started ? running : waiting)).push_back(std::move(s));
    mRunning = std::move(running);
    mWaiting = std::move(waiting);
    // graveyard goes last: destroying callbacks may run user destructors that call back in here.
}

// ---- the frame pass ----

void Tweener::Step(TweenState& ioState, double inNow)
{
    if (ioState.dead)
        return;
    if (ioState.OwnerGone()) {
        ioState.dead = true;
        return;
    }
    double elapsed = inNow - ioState.createdAt;
    if (!ioState.started) {
        if (elapsed + cTimeEpsilon < ioState.delay)
            return;
        ioState.Begin();
    }
    double run = elapsed - ioState.delay;
    bool finished = ioState.duration <= 0.0 || run + cTimeEpsilon >= ioState.duration;
    float t = finished ? 1.0f : float(std::clamp(run / ioState.duration, 0.0, 1.0));
    ioState.Apply(t, finished);
    // The per-step callback may have cancelled this very tween.
    if (finished && !ioState.dead) {
        ioState.dead = true;
        std::function<void()> done = std::move(ioState.onComplete);
        if (done)
            done();
    }
}

void Tweener::AfterLateUpdate(double inUnscaledFrameTime)
{
    if (mRunning.empty() && mWaiting.empty())
        return;
    // The engine clock's unscaled time is the sum of these frame times; reading it (rather than summing here)
    // lets a tween made earlier in this frame count its time from its own moment.
    double now = Now();
    // Running tweens first, in start order, then the waiting ones, so that a tween starting this frame
    // writes after those already running. Callbacks may add records; those wait for the next pass.
    mPassOrder.clear();
    for (auto& s : mRunning)
        mPassOrder.push_back(s.get());
    for (auto& s : mWaiting)
        mPassOrder.push_back(s.get());
    mInPass = true;
    for (TweenState* s : mPassOrder)
        Step(*s, now);
    mInPass = false;
    mPassOrder.clear();
    Purge();
}

} // namespace eng
