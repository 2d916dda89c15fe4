// SDL event translation: mouse, fingers, keys (Escape and the phone's back key are one key).
#include "platform/input/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

void SdlInputTranslator::SetWindowSize(int inWidth, int inHeight)
{
    mWidth = inWidth > 0 ? inWidth : 1;
    mHeight = inHeight > 0 ? inHeight : 1;
}

void SdlInputTranslator::SetPixelSize(int inWidth, int inHeight)
{
    mPixelWidth = inWidth > 0 ? inWidth : 0;
    mPixelHeight = inHeight > 0 ? inHeight : 0;
}

void SdlInputTranslator::ReleaseAll()
{
    mMouseDown = false;
    mFingers.clear();
    // The input system lets go of keys and axes itself; start the pads from rest too.
    mHeldBy.clear();
    mLeftX = mLeftY = mRightY = mTriggerLeft = mTriggerRight = mThrottle = mSteer = 0.0f;
}

Vec2 SdlInputTranslator::FromWindow(float inX, float inY) const
{
    const float sx = mPixelWidth > 0 ? float(mPixelWidth) / float(mWidth) : 1.0f;
    const float sy = mPixelHeight > 0 ? float(mPixelHeight) / float(mHeight) : 1.0f;
    return Vec2(inX * sx, (float(mHeight - 1) - inY) * sy);
}

int SdlInputTranslator::FingerFor(int64_t inTouchId, int64_t inFingerId, bool inCreate)
{
    auto key = std::make_pair(inTouchId, inFingerId);
    if (auto it = mFingers.find(key); it != mFingers.end())
        return it->second;
    if (!inCreate)
        return -1;
    // Lowest free number; 0 is the mouse's while its button is held.
    for (int n = 0;; ++n) {
        bool used = (n == 0 && mMouseDown);
        for (auto& [k, v] : mFingers)
            used = used || v == n;
        if (!used) {
            mFingers[key] = n;
            return n;
        }
    }
}

Key KeyFromSdl(int32_t inKeycode)
{
    switch (inKeycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::None;
    }
}

void SdlInputTranslator::Translate(const SDL_Event& inEvent, std::vector<InputEvent>& outEvents)
{
    using T = InputEvent::Type;
    switch (inEvent.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events too; SDL's mouse copies of them would count twice.
        if (inEvent.button.which == SDL_TOUCH_MOUSEID || inEvent.button.button != SDL_BUTTON_LEFT)
            return;
        bool press = inEvent.type == SDL_MOUSEBUTTONDOWN;
        mMouseDown = press;
        outEvents.push_back(InputEvent::Pointer(
            press ? T::PointerDown : T::PointerUp, 0, FromWindow(float(inEvent.button.x), float(inEvent.button.y))));
        return;
    }
    case SDL_MOUSEMOTION:
        if (inEvent.motion.which == SDL_TOUCH_MOUSEID)
            return;
        outEvents.push_back(InputEvent::Pointer(
            mMouseDown ? T::PointerMove : T::MouseMove, 0, FromWindow(float(inEvent.motion.x), float(inEvent.motion.y))));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = inEvent.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID)
            return;
        // Finger positions are normalised to the window.
        Vec2 pos = FromWindow(f.x * float(mWidth), f.y * float(mHeight));
        int n = FingerFor(f.touchId, f.fingerId, inEvent.type == SDL_FINGERDOWN);
        if (n < 0)
            return;
        T type = inEvent.type == SDL_FINGERDOWN ? T::PointerDown : inEvent.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
        if (type == T::PointerUp)
            mFingers.erase({f.touchId, f.fingerId});
        outEvents.push_back(InputEvent::Pointer(type, n, pos));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (inEvent.key.repeat)
            return;
        Key k = KeyFromSdl(inEvent.key.keysym.sym);
        if (k != Key::None)
            outEvents.push_back(InputEvent::KeyEvent(inEvent.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, k));
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        Gamepad(inEvent, outEvents);
        return;
    case SDL_WINDOWEVENT:
        if (inEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SetWindowSize(inEvent.window.data1, inEvent.window.data2);
        return;
    default:
        return;
    }
}

// ---- gamepads ----

namespace {

// The key a controller button stands for; Key::None for buttons the game does not use.
Key KeyFromPadButton(int inButton)
{
    switch (inButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::PadLB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::PadRB;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::PadStart;
    default:
        return Key::None;
    }
}

// SDL's axis value as -1..1 (triggers 0..1), with the rest noise cut away and the rest rescaled.
float AxisValue(int16_t inRaw)
{
    const float v = std::max(-1.0f, float(inRaw) / 32767.0f);
    const float dz = SdlInputTranslator::cDeadZone;
    if (std::fabs(v) <= dz)
        return 0.0f;
    return (v > 0.0f ? v - dz : v + dz) / (1.0f - dz);
}

} // namespace

bool SdlInputTranslator::StartGamepads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

void SdlInputTranslator::StopGamepads() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

void SdlInputTranslator::ClosePads()
{
    for (auto& [id, pad] : mPads)
        if (pad != nullptr)
            SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    mPads.clear();
}

void SdlInputTranslator::Gamepad(const SDL_Event& inEvent, std::vector<InputEvent>& outEvents)
{
    switch (inEvent.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // which is the device index here; later events name the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(inEvent.cdevice.which);
        if (pad != nullptr)
            mPads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = mPads.find(inEvent.cdevice.which);
        if (it != mPads.end()) {
            if (it->second != nullptr)
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            mPads.erase(it);
        }
        // Whatever it held would never see its release.
        LetGoOfPads(outEvents);
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const Key k = KeyFromPadButton(inEvent.cbutton.button);
        if (k != Key::None)
            Hold(k, cButton, inEvent.type == SDL_CONTROLLERBUTTONDOWN, outEvents);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const float v = AxisValue(inEvent.caxis.value);
        switch (inEvent.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            mLeftX = v;
            Stick(mLeftX, Key::Left, Key::Right, outEvents);
            Steer(outEvents);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY: // SDL's y grows downwards
            mLeftY = v;
            Stick(-mLeftY, Key::Down, Key::Up, outEvents);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            mRightY = v;
            Throttle(outEvents);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            mTriggerLeft = std::max(0.0f, v);
            Throttle(outEvents);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            mTriggerRight = std::max(0.0f, v);
            Throttle(outEvents);
            break;
        default:
            break;
        }
        return;
    }
    default:
        return;
    }
}

void SdlInputTranslator::Hold(Key inKey, Source inSource, bool inDown, std::vector<InputEvent>& outEvents)
{
    uint8_t& by = mHeldBy[inKey];
    const bool was = by != 0;
    by = inDown ? uint8_t(by | inSource) : uint8_t(by & ~inSource);
    if (was != (by != 0))
        outEvents.push_back(InputEvent::KeyEvent(inDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, inKey));
}

void SdlInputTranslator::Stick(float inValue, Key inMinus, Key inPlus, std::vector<InputEvent>& outEvents)
{
    // Two thresholds, so a stick resting near one does not flicker the arrow.
    for (const auto& [key, sign] : {std::pair{inMinus, -1.0f}, std::pair{inPlus, 1.0f}}) {
        const float along = inValue * sign;
        const bool held = (mHeldBy[key] & cStick) != 0;
        if (!held && along >= cStickPress)
            Hold(key, cStick, true, outEvents);
        else if (held && along < cStickRelease)
            Hold(key, cStick, false, outEvents);
    }
}

void SdlInputTranslator::Throttle(std::vector<InputEvent>& outEvents)
{
    // The triggers (right ahead, left astern) or the right stick (up ahead), whichever is pushed further.
    const float triggers = mTriggerRight - mTriggerLeft;
    const float stick = -mRightY;
    const float value = std::clamp(std::fabs(stick) > std::fabs(triggers) ? stick : triggers, -1.0f, 1.0f);
    if (value == mThrottle)
        return;
    mThrottle = value;
    outEvents.push_back(InputEvent::AxisEvent(Axis::Vertical, value));
}

void SdlInputTranslator::LetGoOfPads(std::vector<InputEvent>& outEvents)
{
    for (auto& [key, by] : mHeldBy)
        if (by != 0) {
            by = 0;
            outEvents.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyUp, key));
        }
    mLeftX = mLeftY = mRightY = mTriggerLeft = mTriggerRight = 0.0f;
    Throttle(outEvents);
    Steer(outEvents);
}

void SdlInputTranslator::Steer(std::vector<InputEvent>& outEvents)
{
    // The left stick's sideways lean as it is, for what turns in proportion (the wheel); its arrows stay for menus.
    if (mLeftX == mSteer)
        return;
    mSteer = mLeftX;
    outEvents.push_back(InputEvent::AxisEvent(Axis::Horizontal, mSteer));
}

} // namespace eng
