// Frame and fixed-step views of touches and keys, the event queue and the virtual axes.
#include "platform/input/InputSystem.h"

#include "platform/base/Report.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

// Turns queued raw events into touches, keys and axes, seen per frame and per fixed step. Push
// only queues; BeforeUpdate starts a new frame, applies events in order through Apply and then
// tells the pointer listeners. Apply also notes each change as pending, and BeforeFixedStep turns
// those notes into the fixed-step view, so a change is neither missed when a frame has no fixed
// step nor repeated when it has several. This pointer names the current system and is null when
// there is none.
static InputSystem* sCurrent = nullptr;

std::optional<Axis> AxisFromName(std::string_view inName)
{
    if (inName == "Vertical")
        return Axis::Vertical;
    if (inName == "Horizontal")
        return Axis::Horizontal;
    return std::nullopt;
}

InputSystem::InputSystem()
{
    assert(!sCurrent && "only one input system at a time");
    sCurrent = this;
}

InputSystem::~InputSystem()
{
    // Clears the pointer only if it is still this object's, so destroying an older system does not
    // unhook a newer one.
    if (sCurrent == this)
        sCurrent = nullptr;
}

InputSystem* InputSystem::TryGet() { return sCurrent; }

void InputSystem::Push(const InputEvent& inEvent) { mQueue.push_back(inEvent); }

// Drops events not yet applied and leaves the releases to the next BeforeUpdate, where they run as
// ordinary events and so produce the usual key-up and cancel edges.
void InputSystem::ReleaseAll()
{
    mQueue.clear();
    mReleaseAll = true;
}

// An empty value lifts the override. The observer is told the clamped value, the one GetAxis will
// return.
void InputSystem::SetAxisOverride(Axis inAxis, std::optional<float> inValue)
{
    if (inValue)
        inValue = std::clamp(*inValue, -1.0f, 1.0f);
    mOverride[size_t(inAxis)] = inValue;
    if (mObserver)
        mObserver->OnAxisOverride(inAxis, inValue);
}

void InputSystem::SetControlValue(Axis inAxis, float inValue) { mControl[size_t(inAxis)] = std::clamp(inValue, -1.0f, 1.0f); }

// A second add of the same listener is ignored, so it hears an event once. The list holds plain
// pointers and owns nothing: a listener must be removed before it dies.
void InputSystem::AddPointerListener(PointerListener* inListener)
{
    if (std::find(mListeners.begin(), mListeners.end(), inListener) == mListeners.end())
        mListeners.push_back(inListener);
}

void InputSystem::RemovePointerListener(PointerListener* inListener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), inListener), mListeners.end());
}

// ---- reads ----

bool InputSystem::InFixedView() const
{
    Engine* e = Engine::TryGet();
    return e && e->GetClock().inFixedStep;
}

int InputSystem::TouchCount() const { return int(View().size()); }

Touch InputSystem::GetTouch(int inIndex) const
{
    const auto& v = View();
    assert(inIndex >= 0 && size_t(inIndex) < v.size() && "GetTouch: index out of range (check touchCount first)");
    // Where asserts are compiled out, a bad index yields a default Touch instead of reading past
    // the list.
    if (inIndex < 0 || size_t(inIndex) >= v.size())
        return Touch{};
    return v[size_t(inIndex)];
}

// Held state is shared by both views; only the down and up edges differ between a frame and a
// fixed step.
bool InputSystem::GetKey(Key inKey) const { return inKey != Key::None && mHeld[size_t(inKey)]; }

bool InputSystem::GetKeyDown(Key inKey) const
{
    return inKey != Key::None && (InFixedView() ? mDownFixed : mDownFrame)[size_t(inKey)];
}

bool InputSystem::GetKeyUp(Key inKey) const { return inKey != Key::None && (InFixedView() ? mUpFixed : mUpFrame)[size_t(inKey)]; }

// Empty means no key is held and a weaker source may decide; 0 means opposite keys cancel and the
// axis rests there.
std::optional<float> InputSystem::KeyAxis(Axis inAxis) const
{
    bool plus = inAxis == Axis::Vertical ? GetKey(Key::W) || GetKey(Key::Up) : GetKey(Key::D) || GetKey(Key::Right);
    bool minus = inAxis == Axis::Vertical ? GetKey(Key::S) || GetKey(Key::Down) : GetKey(Key::A) || GetKey(Key::Left);
    // Both directions held cancel out, but the keys still have the axis.
    if (!plus && !minus)
        return std::nullopt;
    return float(int(plus) - int(minus));
}

// The first source with something to say wins: override, keys, pad, then the control value. With
// the stick at 0.3 and D held, Horizontal reads 1. A pad at exactly 0 counts as let go and passes
// the axis on.
float InputSystem::GetAxis(Axis inAxis) const
{
    size_t i = size_t(inAxis);
    if (mOverride[i])
        return *mOverride[i];
    if (auto k = KeyAxis(inAxis))
        return *k;
    if (mPad[i] != 0.0f)
        return mPad[i];
    return mControl[i];
}

float InputSystem::GetAxis(const std::string& inName) const
{
    if (auto a = AxisFromName(inName))
        return GetAxis(*a);
    base::ReportOnce("input axis " + inName, "Input.GetAxis: no axis named \"" + inName + "\" (known: Vertical, Horizontal)");
    return 0.0f;
}

Vec2 InputSystem::MousePosition() const { return mMousePosition; }

static const Touch* FindIn(const std::vector<Touch>& inList, int inFingerId)
{
    for (auto& t : inList)
        if (t.fingerId == inFingerId)
            return &t;
    return nullptr;
}

bool InputSystem::GetMouseButton(int inButton) const
{
    // Finger 0 doubles as the left button; other buttons read as not pressed. A lifted touch may
    // still be listed, so its phase has to be checked as well.
    const Touch* t = inButton == 0 ? FindIn(View(), 0) : nullptr;
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool InputSystem::GetMouseButtonDown(int inButton) const
{
    const Touch* t = inButton == 0 ? FindIn(View(), 0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

bool InputSystem::GetMouseButtonUp(int inButton) const
{
    const Touch* t = inButton == 0 ? FindIn(View(), 0) : nullptr;
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

// ---- fixed steps ----

void InputSystem::BeforeFixedStep()
{
    // Rebuilds the fixed view from the touches still down plus the pending notes, then empties the
    // notes so the next step does not see the same edges again.
    mFixedTouches.clear();
    std::vector<std::pair<uint64_t, Touch>> list;
    for (size_t i = 0; i < mFrameTouches.size(); ++i) {
        Touch t = mFrameTouches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue; // its release is in the pending list until one fixed step has seen it
        auto p = mPendingFixed.find(mFrameSerials[i]);
        // The phase comes from what happened since the last fixed step, not from the frame's
        // phase. In a second step of the same frame there is no note left, so the touch reads
        // Stationary. Began outranks Moved.
        t.phase = p == mPendingFixed.end() ? TouchPhase::Stationary
            : p->second.began              ? TouchPhase::Began
            : p->second.moved              ? TouchPhase::Moved
                                           : TouchPhase::Stationary;
        list.push_back({mFrameSerials[i], t});
    }
    // Lifted touches come from the notes because RollFrame may already have dropped them from the
    // frame list. A touch that both began and ended since the last step shows up once, as its end.
    for (auto& [serial, p] : mPendingFixed)
        if (p.end) {
            Touch t;
            t.fingerId = p.fingerId;
            t.position = p.position;
            t.phase = *p.end;
            list.push_back({serial, t});
        }
    // Serials grow with each new touch, so this restores the order in which fingers went down.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [serial, t] : list)
        mFixedTouches.push_back(t);
    mPendingFixed.clear();

    mDownFixed = mDownPending;
    mUpFixed = mUpPending;
    mDownPending = {};
    mUpPending = {};
}

// ---- the input step ----

void InputSystem::RollFrame()
{
    // Touches that ended last frame were kept so the game could see the end, and go now. Walking
    // backwards keeps the remaining indices valid, and the three lists must lose the same entry to
    // stay in step.
    for (size_t i = mFrameTouches.size(); i-- > 0;) {
        if (mFrameTouches[i].phase == TouchPhase::Ended || mFrameTouches[i].phase == TouchPhase::Canceled) {
            mFrameTouches.erase(mFrameTouches.begin() + std::ptrdiff_t(i));
            mFrameSerials.erase(mFrameSerials.begin() + std::ptrdiff_t(i));
            mFrameStart.erase(mFrameStart.begin() + std::ptrdiff_t(i));
            continue;
        }
        mFrameTouches[i].phase = TouchPhase::Stationary;
        mFrameTouches[i].deltaPosition = Vec2(0.0f);
        mFrameStart[i] = mFrameTouches[i].position;
    }
    mEdgedFingers.clear();
    mDownFrame = {};
    mUpFrame = {};
}

int InputSystem::FindFinger(int inFingerId) const
{
    for (size_t i = 0; i < mFrameTouches.size(); ++i)
        if (mFrameTouches[i].fingerId == inFingerId)
            return int(i);
    return -1;
}

// Returns false when the event must wait for a later frame, with nothing changed, and true when it
// is used up, even if it had no effect. outApplied is filled only for pointer events that
// listeners should hear.
bool InputSystem::Apply(const InputEvent& inEvent, std::optional<InputEvent>& outApplied)
{
    using T = InputEvent::Type;
    outApplied.reset();
    const int f = inEvent.fingerId;
    const int i = FindFinger(f);
    const bool down
        = i >= 0 && mFrameTouches[size_t(i)].phase != TouchPhase::Ended && mFrameTouches[size_t(i)].phase != TouchPhase::Canceled;
    switch (inEvent.type) {
    case T::PointerDown:
        // A second press of a finger already down is treated as a move, and listeners are told of
        // a move.
        if (down)
            return Apply(InputEvent::Pointer(T::PointerMove, f, inEvent.position), outApplied);
        // One press or lift per finger per frame: down, up, down queued together take three
        // frames, so the game sees each phase.
        if (mEdgedFingers.count(f))
            return false;
        {
            Touch t;
            t.fingerId = f;
            t.position = inEvent.position;
            t.phase = TouchPhase::Began;
            // Fingers reuse their ids, so the serial is what keeps apart two touches of one finger
            // between fixed steps.
            uint64_t serial = mNextSerial++;
            mFrameTouches.push_back(t);
            mFrameSerials.push_back(serial);
            mFrameStart.push_back(inEvent.position);
            mEdgedFingers.insert(f);
            FixedPending& p = mPendingFixed[serial];
            p.fingerId = f;
            p.began = true;
            p.position = inEvent.position;
        }
        break;
    case T::PointerMove: {
        if (!down) { // a move with no finger down only moves the pointer
            if (f == 0)
                mMousePosition = inEvent.position;
            return true;
        }
        Touch& t = mFrameTouches[size_t(i)];
        bool moved = t.position != inEvent.position;
        t.position = inEvent.position;
        // Measured from where the frame began, so moves add up: from 10 to 12 and then 15 gives 5.
        // A touch that began this frame keeps that phase even if it moves.
        t.deltaPosition = t.position - mFrameStart[size_t(i)];
        if (t.phase != TouchPhase::Began && t.deltaPosition != Vec2(0.0f))
            t.phase = TouchPhase::Moved;
        FixedPending& p = mPendingFixed[mFrameSerials[size_t(i)]];
        p.fingerId = f;
        p.moved = p.moved || moved;
        p.position = t.position;
        break;
    }
    case T::PointerUp:
    case T::PointerCancel: {
        // A lift with no touch behind it, such as one arriving after ReleaseAll cancelled the
        // finger, is used up without effect.
        if (!down)
            return true;
        if (mEdgedFingers.count(f))
            return false;
        Touch& t = mFrameTouches[size_t(i)];
        t.position = inEvent.position;
        t.deltaPosition = t.position - mFrameStart[size_t(i)];
        t.phase = inEvent.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        mEdgedFingers.insert(f);
        FixedPending& p = mPendingFixed[mFrameSerials[size_t(i)]];
        p.fingerId = f;
        p.end = t.phase;
        p.position = t.position;
        break;
    }
    case T::MouseMove:
        if (f == 0 && !down)
            mMousePosition = inEvent.position;
        return true;
    case T::AxisMove:
        // A NaN would pass through clamp unchanged, so non-finite values become 0, the same as a
        // released stick.
        if (size_t(inEvent.axis) < mPad.size())
            mPad[size_t(inEvent.axis)] = std::isfinite(inEvent.value) ? std::clamp(inEvent.value, -1.0f, 1.0f) : 0.0f;
        return true;
    case T::KeyDown:
    case T::KeyUp: {
        if (inEvent.key == Key::None)
            return true;
        size_t k = size_t(inEvent.key);
        bool press = inEvent.type == T::KeyDown;
        if (mHeld[k] == press)
            return true; // a repeat, or a release of a key that is not held
        // A key gets one edge per frame; a quick tap shows its press in one frame and its release
        // in a later one.
        if (mDownFrame[k] || mUpFrame[k])
            return false;
        mHeld[k] = press;
        (press ? mDownFrame : mUpFrame)[k] = true;
        (press ? mDownPending : mUpPending)[k] = true;
        return true;
    }
    }
    // Only presses, lifts, cancels and moves of a finger that is down get here; the other cases
    // have returned.
    if (f == 0)
        mMousePosition = inEvent.position;
    outApplied = inEvent;
    return true;
}

void InputSystem::BeforeUpdate()
{
    // Comes first: it clears last frame's edges, which would otherwise hold back the releases
    // below, and leaves only touches that are still down.
    RollFrame();
    if (mReleaseAll) {
        mReleaseAll = false;
        // Put at the front so the releases run before events pushed after ReleaseAll was called.
        for (size_t i = 0; i < mFrameTouches.size(); ++i)
            mQueue.push_front(
                InputEvent::Pointer(InputEvent::Type::PointerCancel, mFrameTouches[i].fingerId, mFrameTouches[i].position));
        for (size_t k = 1; k < cKeyCount; ++k)
            if (mHeld[k])
                mQueue.push_front(InputEvent::KeyEvent(InputEvent::Type::KeyUp, Key(k)));
        // As events, like the releases, so whoever watches the input (a recording) sees the sticks let go.
        for (size_t a = 0; a < mPad.size(); ++a)
            if (mPad[a] != 0.0f)
                mQueue.push_front(InputEvent::AxisEvent(Axis(a), 0.0f));
    }
    // Collected now and delivered after the queue is done, so listeners see the frame's final
    // state rather than a half-applied one.
    std::vector<InputEvent> applied;
    while (!mQueue.empty()) {
        std::optional<InputEvent> pointer;
        if (!Apply(mQueue.front(), pointer))
            break; // this finger or key already changed this frame: the rest waits, in order
        // The observer gets the raw event as queued, including repeats that changed nothing, but
        // not one that is still waiting.
        if (mObserver)
            mObserver->OnInputApplied(mQueue.front());
        if (pointer)
            applied.push_back(*pointer);
        mQueue.pop_front();
    }
    // Listeners may add or remove listeners: walk a copy.
    std::vector<PointerListener*> listeners = mListeners;
    // A listener removed by an earlier call is skipped at once; one added during the walk hears
    // events from the next BeforeUpdate on.
    for (const InputEvent& e : applied)
        for (PointerListener* l : listeners)
            if (std::find(mListeners.begin(), mListeners.end(), l) != mListeners.end())
                l->OnPointerEvent(e);
}

} // namespace eng
