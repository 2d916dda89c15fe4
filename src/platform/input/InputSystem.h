// Input state of the frame: touches (the mouse is the first touch), keys, the pointer and virtual axes.
// Raw events are queued by an event source and applied in the input step of the next frame.
// This folder is bg_input: this state, the events that feed it (InputEvent.h), keys (Key.h), touches
// (Touch.h) and the game-facing Input calls (Input.h); SdlInputTranslator is built into the window only.
#pragma once

#include "platform/engine/Subsystem.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/PointerListener.h"
#include "platform/input/Touch.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

// Axis of a name ("Vertical"); nullopt when unknown.
std::optional<Axis> AxisFromName(std::string_view inName);

// Told of the input as the game receives it, in order: each raw event when the input step applies it
// (releases made up for a lost focus included) and each axis override as it is set. A replay recorder.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnInputApplied(const InputEvent& inEvent) = 0;
    virtual void OnAxisOverride(Axis inAxis, std::optional<float> inValue) = 0;
};

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input system the game-facing Input calls read; nullptr when none exists.
    static InputSystem* TryGet();

    // Queues a raw event for the next input step. One edge per finger and per key is applied per frame;
    // a second edge (a tap's release in the same frame as its press) waits for the following frame, so
    // every press and release is seen for a whole frame.
    void Push(const InputEvent& inEvent);
    // Drops queued events and lifts every finger and key at the next input step (focus lost, scene reset).
    void ReleaseAll();

    // Holds an axis at a value (the automation's axis step) over the control and the keys; nullopt releases.
    void SetAxisOverride(Axis inAxis, std::optional<float> inValue);
    // The value an on-screen control (the throttle) feeds into an axis, used while no key of the axis is held.
    void SetControlValue(Axis inAxis, float inValue);

    void SetObserver(InputObserver* inObserver) { mObserver = inObserver; } // not owned; nullptr: none

    void AddPointerListener(PointerListener* inListener); // not owned
    void RemovePointerListener(PointerListener* inListener);

    // Reads. Inside a fixed step the view is of that step: presses and releases since the previous fixed
    // step, each seen by exactly one fixed step; elsewhere the view is of the frame.
    int TouchCount() const;
    Touch GetTouch(int inIndex) const; // asserts on a bad index
    bool GetKey(Key inKey) const;
    bool GetKeyDown(Key inKey) const;
    bool GetKeyUp(Key inKey) const;
    // Override if set; else the keys (-1, 0 or 1) while one is held; else a gamepad's value while it is off
    // centre; else the control value. In [-1, 1].
    float GetAxis(Axis inAxis) const;
    float GetAxis(const std::string& inName) const; // an unknown name is reported once and reads 0
    float PadAxis(Axis inAxis) const { return size_t(inAxis) < mPad.size() ? mPad[size_t(inAxis)] : 0.0f; } // the stick alone
    Vec2 MousePosition() const;
    bool GetMouseButton(int inButton) const; // button 0 is finger 0; others read false
    bool GetMouseButtonDown(int inButton) const;
    bool GetMouseButtonUp(int inButton) const;

    void BeforeFixedStep() override;
    void BeforeUpdate() override;

    // Raw state for tests and the dump: held keys, the frame's touch list.
    const std::vector<Touch>& FrameTouches() const { return mFrameTouches; }
    size_t QueuedEvents() const { return mQueue.size(); }

private:
    static constexpr size_t cKeyCount = size_t(Key::Count);
    using KeyFlags = std::array<bool, cKeyCount>;

    // Changes of one touch since the previous fixed step.
    struct FixedPending {
        int fingerId = 0;
        bool began = false;
        bool moved = false;
        std::optional<TouchPhase> end; // Ended or Canceled
        Vec2 position{0.0f};
    };

    void RollFrame();
    // False: the event must wait for the next frame. outApplied: the pointer event to tell listeners, if any.
    bool Apply(const InputEvent& inEvent, std::optional<InputEvent>& outApplied);
    int FindFinger(int inFingerId) const;
    bool InFixedView() const;
    const std::vector<Touch>& View() const { return InFixedView() ? mFixedTouches : mFrameTouches; }
    std::optional<float> KeyAxis(Axis inAxis) const; // nullopt: no key of the axis is held

    std::deque<InputEvent> mQueue;
    bool mReleaseAll = false;

    std::vector<Touch> mFrameTouches;
    std::vector<uint64_t> mFrameSerials; // parallel to mFrameTouches: one serial per touch lifetime
    std::vector<Vec2> mFrameStart; // parallel: position at the start of the frame
    std::set<int> mEdgedFingers; // fingers that began or ended this frame
    std::map<uint64_t, FixedPending> mPendingFixed;
    std::vector<Touch> mFixedTouches;
    uint64_t mNextSerial = 1;
    Vec2 mMousePosition{0.0f};

    KeyFlags mHeld{};
    KeyFlags mDownFrame{}, mUpFrame{};
    KeyFlags mDownPending{}, mUpPending{};
    KeyFlags mDownFixed{}, mUpFixed{};

    std::array<std::optional<float>, size_t(Axis::Count)> mOverride{};
    std::array<float, size_t(Axis::Count)> mControl{};
    std::array<float, size_t(Axis::Count)> mPad{}; // from AxisMove events

    std::vector<PointerListener*> mListeners;
    InputObserver* mObserver = nullptr;
};

} // namespace eng
