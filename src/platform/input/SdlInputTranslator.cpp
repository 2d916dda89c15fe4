// SDL event translation: mouse, fingers, keys (Escape and the phone's back key are one key).
#include "platform/input/SdlInputTranslator.h"

#include <SDL.h>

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
    case SDL_WINDOWEVENT:
        if (inEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SetWindowSize(inEvent.window.data1, inEvent.window.data2);
        return;
    default:
        return;
    }
}

} // namespace eng
