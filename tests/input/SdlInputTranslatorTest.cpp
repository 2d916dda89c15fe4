// SDL events become input events: y flipped, the mouse as finger 0, touches numbered, duplicates dropped.
#include "platform/input/SdlInputTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using eng::InputEvent;
using eng::Key;
using eng::Vec2;
using T = eng::InputEvent::Type;

namespace {
// The defaults describe a left press from a real mouse. SDL marks a mouse event it made from a
// touch with SDL_TOUCH_MOUSEID in which, so a test passes that value to get a copy.
SDL_Event MouseButton(Uint32 inType, int inX, int inY, Uint8 inButton = SDL_BUTTON_LEFT, Uint32 inWhich = 0)
{
    SDL_Event e{};
    e.type = inType;
    e.button.x = inX;
    e.button.y = inY;
    e.button.button = inButton;
    e.button.which = inWhich;
    return e;
}
SDL_Event MouseMotion(int inX, int inY, Uint32 inWhich = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = inX;
    e.motion.y = inY;
    e.motion.which = inWhich;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
// The default touch id differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch.
SDL_Event Finger(Uint32 inType, SDL_FingerID inFinger, float inX, float inY, SDL_TouchID inTouch = 7)
{
    SDL_Event e{};
    e.type = inType;
    e.tfinger.touchId = inTouch;
    e.tfinger.fingerId = inFinger;
    e.tfinger.x = inX;
    e.tfinger.y = inY;
    return e;
}
// A nonzero inRepeat marks the key-downs that SDL sends while a key stays held.
SDL_Event KeyEvent(Uint32 inType, SDL_Keycode inKey, Uint8 inRepeat = 0)
{
    SDL_Event e{};
    e.type = inType;
    e.key.keysym.sym = inKey;
    e.key.repeat = inRepeat;
    return e;
}
} // namespace

class SdlTranslate : public ::testing::Test {
protected:
    // The pixel size is left unset, and the tests using this fixture then expect positions in
    // plain window units.
    SdlTranslate() { tr.SetWindowSize(1280, 720); }
    // Feeds the events in order to the shared translator. Held buttons and fingers carry over from
    // one Run to the next, while the returned list holds just the events of this call.
    std::vector<InputEvent> Run(std::initializer_list<SDL_Event> inEvents)
    {
        std::vector<InputEvent> out;
        for (auto& e : inEvents)
            tr.Translate(e, out);
        return out;
    }
    eng::SdlInputTranslator tr;
};

TEST_F(SdlTranslate, LeftMouseIsFingerZeroWithTheOriginAtTheBottomLeft)
{
    auto out = Run({MouseMotion(5, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 719), MouseMotion(20, 700),
        MouseButton(SDL_MOUSEBUTTONUP, 30, 0)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, T::MouseMove);
    // The flip is 719 - y for a window 720 high: 0 gives 719, 719 gives 0 and 700 gives 19.
    EXPECT_EQ(out[0].position, Vec2(5, 719));
    EXPECT_EQ(out[1].type, T::PointerDown);
    EXPECT_EQ(out[1].position, Vec2(10, 0));
    // The same SDL motion event gives MouseMove before the press and PointerMove while the left
    // button is down.
    EXPECT_EQ(out[2].type, T::PointerMove);
    EXPECT_EQ(out[2].position, Vec2(20, 19));
    EXPECT_EQ(out[3].type, T::PointerUp);
    for (auto& e : out)
        EXPECT_EQ(e.fingerId, 0);
}

TEST_F(SdlTranslate, OtherButtonsAndMouseCopiesOfTouchesAreDropped)
{
    // A touch can reach SDL's queue twice, as a finger and as a mouse copy, and a mouse can come
    // with a finger copy. Passing both on would report one press as two, so the copies are dropped
    // in both directions.
    auto out = Run({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
        MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), MouseMotion(3, 3, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_TRUE(out.empty());
}

TEST_F(SdlTranslate, FingersTakeTheLowestFreeNumbersAndPositionsScaleToTheWindow)
{
    // Finger 100 takes number 0 and 200 takes 1. Lifting 100 frees 0, which 300 then gets, while
    // 200 keeps 1 for its later motion. SDL's own ids do not show up in the output.
    auto out = Run({Finger(SDL_FINGERDOWN, 100, 0.25f, 0.0f), Finger(SDL_FINGERDOWN, 200, 0.5f, 1.0f),
        Finger(SDL_FINGERUP, 100, 0.25f, 0.0f), Finger(SDL_FINGERDOWN, 300, 1.0f, 0.5f),
        Finger(SDL_FINGERMOTION, 200, 0.75f, 1.0f), Finger(SDL_FINGERMOTION, 999, 0, 0)});
    ASSERT_EQ(out.size(), 5u); // the motion of an unknown finger is dropped
    EXPECT_EQ(out[0].fingerId, 0);
    EXPECT_EQ(out[0].position, Vec2(320, 719));
    EXPECT_EQ(out[1].fingerId, 1);
    // A finger on the bottom edge has y 1.0, which scales to 720 and flips to 719 - 720 = -1.
    // Positions are not clamped to the window, so users of them must accept -1.
    EXPECT_EQ(out[1].position, Vec2(640, -1));
    EXPECT_EQ(out[2].type, T::PointerUp);
    EXPECT_EQ(out[2].fingerId, 0);
    EXPECT_EQ(out[3].fingerId, 0) << "a lifted finger's number is free again";
    EXPECT_EQ(out[4].type, T::PointerMove);
    EXPECT_EQ(out[4].fingerId, 1);
}

TEST_F(SdlTranslate, KeysMapToGameKeysAndRepeatsAreDropped)
{
    // Five events give three: the repeated W is dropped, and Q gives nothing because it has no
    // game key. Android's back key counts as Escape.
    auto out = Run({KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), KeyEvent(SDL_KEYDOWN, SDLK_w, 1),
        KeyEvent(SDL_KEYUP, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_q)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].key, Key::Escape);
    EXPECT_EQ(out[1].key, Key::Escape);
    EXPECT_EQ(out[2].type, T::KeyUp);
    EXPECT_EQ(out[2].key, Key::Left);
    EXPECT_EQ(eng::KeyFromSdl(SDLK_F11), Key::F11);
}

// SDL's mouse and finger positions are in window units; the UI lays out in drawable pixels (high-DPI).
TEST_F(SdlTranslate, PositionsComeOutInDrawablePixels)
{
    struct Case {
        int pixelW, pixelH;
        SDL_Event event;
        Vec2 expected;
    };
    // The flip comes before the scaling. For y 10 at double density that is (719 - 10) * 2 = 1418,
    // whereas scaling first would give 1439 - 20 = 1419.
    const Case cases[] = {
        {1280, 720, MouseMotion(40, 10), Vec2(40, 709)}, // no scaling
        {2560, 1440, MouseMotion(40, 10), Vec2(80, 1418)}, // twice as many pixels
        {2560, 1440, Finger(SDL_FINGERDOWN, 5, 0.5f, 0.0f), Vec2(1280, 1438)},
        {640, 360, MouseButton(SDL_MOUSEBUTTONDOWN, 100, 719), Vec2(50, 0)},
    };
    for (const Case& c : cases) {
        // A new translator for each case, so that a finger or button held by one case cannot
        // change the next.
        eng::SdlInputTranslator t;
        t.SetWindowSize(1280, 720);
        t.SetPixelSize(c.pixelW, c.pixelH);
        std::vector<InputEvent> out;
        t.Translate(c.event, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].position, c.expected) << c.pixelW << "x" << c.pixelH;
    }
}

// Focus went while a finger and the mouse button were down: their releases never come, so they are forgotten.
TEST_F(SdlTranslate, AfterReleaseAllNoFingerIsHeld)
{
    // The output is ignored; this call just leaves the button and two fingers held in tr.
    Run({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 100, 0.5f, 0.5f),
        Finger(SDL_FINGERDOWN, 200, 0.5f, 0.5f)});
    tr.ReleaseAll();
    auto out = Run({MouseMotion(20, 20), Finger(SDL_FINGERMOTION, 100, 0.6f, 0.6f), Finger(SDL_FINGERDOWN, 300, 0.1f, 0.1f)});
    ASSERT_EQ(out.size(), 2u) << "the motion of a forgotten finger is dropped";
    EXPECT_EQ(out[0].type, T::MouseMove) << "the mouse moves without dragging";
    EXPECT_EQ(out[1].type, T::PointerDown);
    EXPECT_EQ(out[1].fingerId, 0) << "numbering starts afresh";
}
