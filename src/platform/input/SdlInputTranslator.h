// Turns SDL window events into raw input events: the left mouse button is finger 0, real touches take
// the lowest free finger numbers, y is flipped to the bottom-left origin and positions are scaled from window
// units to drawable pixels (high-DPI). Gamepads (SDL's game controllers, hot-plugged) arrive as keys and axes:
// the d-pad and the left stick as arrows (the wheel, and menu focus), the triggers or the right stick as the
// throttle axis "Vertical", A as Enter, B as Escape (back), X, Y, the shoulders and Start as the Pad keys.
// Opens no window itself; the window uses it behind its own header, so nothing outside the platform sees SDL.
#pragma once

#include "platform/input/InputEvent.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace eng {

class SdlInputTranslator {
public:
    SdlInputTranslator() = default;
    SdlInputTranslator(const SdlInputTranslator&) = delete; // owns the open pads
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    // Window size in the units of SDL's mouse coordinates. The drawable's pixels follow it until SetPixelSize.
    void SetWindowSize(int inWidth, int inHeight);
    // Size of the drawable in pixels, the units the events come out in (larger than the window on high-DPI).
    void SetPixelSize(int inWidth, int inHeight);
    // Forgets every held finger and the mouse button (focus went: their releases will never arrive), so the
    // next touch is numbered afresh and a moving mouse is not a dragging finger.
    void ReleaseAll();
    // Appends the events inEvent stands for (none for events input does not use). A gamepad plugged in is
    // opened here (its events then follow); one pulled out is closed and lets go of what it held.
    void Translate(const SDL_Event& inEvent, std::vector<InputEvent>& outEvents);

    // Starts and stops SDL's game controller subsystem (the window does, next to its video subsystem). Without
    // it no gamepad events arrive; pads already plugged in at the start report themselves as added.
    static bool StartGamepads();
    static void StopGamepads();
    // Closes the open pads (before StopGamepads); the destructor does it too.
    void ClosePads();
    ~SdlInputTranslator() { ClosePads(); }

    // Stick and trigger travel (of full) that counts: less is the pad's rest noise.
    static constexpr float cDeadZone = 0.15f;
    // A stick pushed past this presses its arrow; back within cStickRelease lets go.
    static constexpr float cStickPress = 0.5f;
    static constexpr float cStickRelease = 0.35f;

private:
    // What holds a key: a button (the d-pad's included), the left stick, or both.
    enum Source : uint8_t { cButton = 1, cStick = 2 };

    void Gamepad(const SDL_Event& inEvent, std::vector<InputEvent>& outEvents);
    void Hold(Key inKey, Source inSource, bool inDown, std::vector<InputEvent>& outEvents);
    void Stick(float inValue, Key inMinus, Key inPlus, std::vector<InputEvent>& outEvents);
    void Throttle(std::vector<InputEvent>& outEvents);
    void Steer(std::vector<InputEvent>& outEvents);
    void LetGoOfPads(std::vector<InputEvent>& outEvents);

    Vec2 FromWindow(float inX, float inY) const;
    int FingerFor(int64_t inTouchId, int64_t inFingerId, bool inCreate);

    int mWidth = 1280;
    int mHeight = 720;
    int mPixelWidth = 0; // 0: as the window
    int mPixelHeight = 0;
    bool mMouseDown = false;
    std::map<std::pair<int64_t, int64_t>, int> mFingers; // SDL's touch and finger ids -> our finger number

    std::map<int32_t, void*> mPads; // open game controllers by SDL's instance id
    std::map<Key, uint8_t> mHeldBy; // arrows and buttons held by a pad, with their sources
    float mLeftX = 0.0f, mLeftY = 0.0f, mRightY = 0.0f, mTriggerLeft = 0.0f, mTriggerRight = 0.0f;
    float mSteer = 0.0f; // the sideways lean last told as the Horizontal axis
    float mThrottle = 0.0f; // last value sent
};

// The game's key for an SDL key code; Key::None for keys the game does not read.
Key KeyFromSdl(int32_t inKeycode);

} // namespace eng
