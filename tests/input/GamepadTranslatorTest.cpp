// Gamepad events (SDL's game controller events, made up here) become the game's controls: arrows for the
// d-pad and the left stick, Enter and Escape for A and B, the Pad keys for the other buttons, and the throttle
// axis "Vertical" for the triggers and the right stick.
#include "platform/input/SdlInputTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::InputEvent;
using T = eng::InputEvent::Type;

// Feeds made-up SDL controller events to a translator and compares the game events that come out,
// written as short strings. Button, Axis and Device build the input, Translate appends its results
// to one list per row, and Describe turns each result into text. The whole list is compared, so an
// extra event, a missing one or a changed order fails the row. The translator remembers what is
// held between events, which is why many rows are sequences and each row starts with a new
// translator.
SDL_Event Button(bool inDown, Uint8 inButton)
{
    SDL_Event e{};
    e.type = inDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = inButton;
    return e;
}
// The value is SDL's raw 16-bit one: sticks use both signs, triggers go from 0 to 32767.
SDL_Event Axis(Uint8 inAxis, Sint16 inValue)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = inAxis;
    e.caxis.value = inValue;
    return e;
}
// The default id matches the one in Button and Axis, so that Removed() takes away the same pad
// that pressed the buttons. For an added device SDL gives a device index here, for a removed one
// an instance id.
SDL_Event Device(Uint32 inType, Sint32 inWhich = 3)
{
    SDL_Event e{};
    e.type = inType;
    e.cdevice.which = inWhich;
    return e;
}
SDL_Event Removed() { return Device(SDL_CONTROLLERDEVICEREMOVED); }

// "Up+" for a key down, "Up-" for a key up, "V=0.50" for the throttle axis.
std::string Describe(const InputEvent& inEvent)
{
    if (inEvent.type == T::AxisMove) {
        char buf[32];
        // Two decimals hide small rounding differences. An axis other than Vertical is written as
        // H.
        std::snprintf(buf, sizeof buf, "%s=%.2f", inEvent.axis == eng::Axis::Vertical ? "V" : "H", inEvent.value);
        return buf;
    }
    if (inEvent.type == T::KeyDown || inEvent.type == T::KeyUp)
        return std::string(eng::KeyName(inEvent.key)) + (inEvent.type == T::KeyDown ? "+" : "-");
    // Keeps an unexpected kind of event in the list, so it fails the comparison instead of going
    // unnoticed.
    return "other";
}

} // namespace

TEST(GamepadTranslate, ControllerEventsBecomeTheGamesControls)
{
    using S = std::vector<SDL_Event>;
    using Out = std::vector<std::string>;
    struct Row {
        const char* what;
        S events;
        Out out;
    };
    // The rest value lies inside the dead zone and yields no event. Beyond it the lean is
    // rescaled, so half gives 0.41 rather than 0.50 and 8000 gives 0.11 rather than 0.24, while
    // full still gives 1.00.
    const Sint16 full = 32767, half = 16384, rest = 2000;
    // An arrow or Escape fed by two controls goes down with the first and up with the last, so B
    // and Back together give one Escape+ and one Escape-. Opposite triggers cancel: both full give
    // V=0.00. An axis event appears only when the combined value changes: with the right stick
    // full up, a half-pressed left trigger adds nothing, and its -0.41 shows once the stick is
    // back at 0.
    const Row rows[] = {
        {"d-pad: the arrows",
            {Button(true, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Button(false, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                Button(true, SDL_CONTROLLER_BUTTON_DPAD_UP)},
            {"Left+", "Left-", "Up+"}},
        {"A confirms, B and Back go back",
            {Button(true, SDL_CONTROLLER_BUTTON_A), Button(false, SDL_CONTROLLER_BUTTON_A), Button(true, SDL_CONTROLLER_BUTTON_B),
                Button(true, SDL_CONTROLLER_BUTTON_BACK), Button(false, SDL_CONTROLLER_BUTTON_B),
                Button(false, SDL_CONTROLLER_BUTTON_BACK)},
            {"Enter+", "Enter-", "Escape+", "Escape-"}},
        {"the level's buttons",
            {Button(true, SDL_CONTROLLER_BUTTON_X), Button(true, SDL_CONTROLLER_BUTTON_Y),
                Button(true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Button(true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
                Button(true, SDL_CONTROLLER_BUTTON_START)},
            {"PadX+", "PadY+", "PadLB+", "PadRB+", "PadStart+"}},
        {"buttons the game does not use",
            {Button(true, SDL_CONTROLLER_BUTTON_GUIDE), Button(true, SDL_CONTROLLER_BUTTON_LEFTSTICK)}, {}},
        {"left stick: an arrow past half way, let go only back near the middle; its lean as the Horizontal axis",
            {Axis(SDL_CONTROLLER_AXIS_LEFTX, rest), Axis(SDL_CONTROLLER_AXIS_LEFTX, full), Axis(SDL_CONTROLLER_AXIS_LEFTX, half),
                Axis(SDL_CONTROLLER_AXIS_LEFTX, 8000), Axis(SDL_CONTROLLER_AXIS_LEFTX, -full)},
            {"Right+", "H=1.00", "H=0.41", "Right-", "H=0.11", "Left+", "H=-1.00"}},
        {"left stick up is up (SDL's y grows down)", {Axis(SDL_CONTROLLER_AXIS_LEFTY, -full), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0)},
            {"Up+", "Up-"}},
        {"stick and d-pad on one arrow: held until both let go",
            {Button(true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Axis(SDL_CONTROLLER_AXIS_LEFTX, full),
                Button(false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Axis(SDL_CONTROLLER_AXIS_LEFTX, 0)},
            {"Right+", "H=1.00", "Right-", "H=0.00"}},
        {"triggers: right ahead, left astern, rest noise ignored",
            {Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, rest), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, full),
                Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, full), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)},
            {"V=1.00", "V=0.00", "V=-1.00"}},
        {"right stick up is ahead, the further pushed of stick and triggers wins",
            {Axis(SDL_CONTROLLER_AXIS_RIGHTY, -full), Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, half),
                Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0)},
            {"V=1.00", "V=-0.41"}},
        {"a pad plugged in that cannot be opened changes nothing, and its buttons still count",
            {Device(SDL_CONTROLLERDEVICEADDED, 99), Button(true, SDL_CONTROLLER_BUTTON_A)}, {"Enter+"}},
        {"a pad pulled out lets go of all it held",
            {Button(true, SDL_CONTROLLER_BUTTON_X), Axis(SDL_CONTROLLER_AXIS_LEFTX, -full),
                Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, full), Removed()},
            {"PadX+", "Left+", "H=-1.00", "V=1.00", "Left-", "PadX-", "V=0.00", "H=0.00"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::SdlInputTranslator tr;
        std::vector<InputEvent> out;
        // One SDL event may append none, one or two game events here: a full push of the left
        // stick gives the arrow first, then the axis value.
        for (const SDL_Event& e : r.events)
            tr.Translate(e, out);
        Out got;
        for (const InputEvent& e : out)
            got.push_back(Describe(e));
        EXPECT_EQ(got, r.out);
    }
}

TEST(GamepadTranslate, KeyboardEnterConfirmsToo)
{
    // Both Enter keys of the keyboard map to the one key that button A of the pad also gives.
    EXPECT_EQ(eng::KeyFromSdl(SDLK_RETURN), eng::Key::Enter);
    EXPECT_EQ(eng::KeyFromSdl(SDLK_KP_ENTER), eng::Key::Enter);
    EXPECT_EQ(eng::KeyFromName("Enter"), eng::Key::Enter);
    EXPECT_EQ(eng::KeyFromName("PadStart"), eng::Key::PadStart);
}
