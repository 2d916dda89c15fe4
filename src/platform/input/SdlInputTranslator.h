// Turns SDL window events into raw input events: the left mouse button is finger 0, real touches take
// the lowest free finger numbers, y is flipped to the bottom-left origin and positions are scaled from window
// units to drawable pixels (high-DPI). Opens no window itself; the window uses it behind its own header,
// so nothing outside the platform sees SDL.
#pragma once

#include "platform/input/InputEvent.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace eng {

class SdlInputTranslator {
public:
    // Window size in the units of SDL's mouse coordinates. The drawable's pixels follow it until SetPixelSize.
    void SetWindowSize(int inWidth, int inHeight);
    // Size of the drawable in pixels, the units the events come out in (larger than the window on high-DPI).
    void SetPixelSize(int inWidth, int inHeight);
    // Forgets every held finger and the mouse button (focus went: their releases will never arrive), so the
    // next touch is numbered afresh and a moving mouse is not a dragging finger.
    void ReleaseAll();
    // Appends the events inEvent stands for (none for events input does not use).
    void Translate(const SDL_Event& inEvent, std::vector<InputEvent>& outEvents);

private:
    Vec2 FromWindow(float inX, float inY) const;
    int FingerFor(int64_t inTouchId, int64_t inFingerId, bool inCreate);

    int mWidth = 1280;
    int mHeight = 720;
    int mPixelWidth = 0; // 0: as the window
    int mPixelHeight = 0;
    bool mMouseDown = false;
    std::map<std::pair<int64_t, int64_t>, int> mFingers; // SDL's touch and finger ids -> our finger number
};

// The game's key for an SDL key code; Key::None for keys the game does not read.
Key KeyFromSdl(int32_t inKeycode);

} // namespace eng
