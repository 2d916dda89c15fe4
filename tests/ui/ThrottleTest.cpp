// The throttle: finger height within its rect to [-1, 1] on the Vertical axis, back to 0 on release.
#include "UiFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/Throttle.h"

#include <nlohmann/json.hpp>

using eng::Input;
using eng::Vec2;

// Moves a simulated pointer over a 200 pixel tall control and checks both the component's own
// value and the Vertical axis the game reads. At the fixture's default screen size the canvas
// scale is 1, so the expected value is (y - 360) / 100, clamped to [-1, 1]. Pointer and key steps
// get a frame before their checks; hiding the control is checked without one.
class ThrottleTest : public UiTest {
public:
    ThrottleTest()
    {
        // 100 x 200 pixels, from y 260 to 460, x 990 to 1090.
        control = Element("Throttle", {.size = {100, 200}, .position = {400, 0}});
        throttle = control->AddComponent<eng::Throttle>();
    }
    eng::GameObject* control = nullptr;
    eng::Throttle* throttle = nullptr;
};

TEST_F(ThrottleTest, ValueFollowsTheFingerHeightWithinTheRect)
{
    struct Row {
        float y;
        float expected;
    };
    // 410 gives (410 - 360) / 100 = 0.5; 700 and 0 lie beyond the rect and clamp to its ends.
    const Row rows[] = {{360, 0.0f}, {460, 1.0f}, {260, -1.0f}, {410, 0.5f}, {310, -0.5f}, {700, 1.0f}, {0, -1.0f}, {385, 0.25f}};
    world.PointerDown(1040, 300);
    world.Frames();
    for (auto& r : rows) {
        SCOPED_TRACE("y " + std::to_string(r.y));
        world.PointerMove(1040, r.y);
        world.Frames();
        EXPECT_FLOAT_EQ(throttle->value(), r.expected);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), r.expected);
    }
    world.PointerMove(2000, 460); // sideways off the control: still held, still following the height
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(ThrottleTest, PressSetsTheValueAndReleaseSpringsBackToZero)
{
    world.PointerDown(1040, 410);
    world.Frames();
    EXPECT_TRUE(throttle->IsHeld());
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    // Let go at 450, where the height alone would read 0.9, so the zero can only come from the
    // release.
    world.PointerUp(1040, 450);
    world.Frames();
    EXPECT_FALSE(throttle->IsHeld());
    EXPECT_FLOAT_EQ(throttle->value(), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    nlohmann::json dump;
    throttle->DumpState(dump);
    EXPECT_EQ(dump["value"], 0.0f);
}

TEST_F(ThrottleTest, PressOutsideTheControlLeavesItAlone)
{
    // x 900 is left of the rect's edge at 990; sliding onto the control afterwards must not count
    // as a press.
    world.PointerDown(900, 450);
    world.Frames();
    world.PointerMove(1040, 450);
    world.Frames();
    EXPECT_FALSE(throttle->IsHeld());
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(ThrottleTest, KeysAndTheScriptOverrideWinOverTheThrottle)
{
    world.PointerDown(1040, 410);
    world.Frames();
    world.KeyDown(eng::Key::S);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // The finger is still down at 410, so its 0.5 shows again without a new press.
    world.KeyUp(eng::Key::S);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    world.Input().SetAxisOverride(eng::Axis::Vertical, 0.75f);
    world.PointerMove(1040, 260);
    world.Frames();
    // The throttle keeps tracking the finger under the override: (260 - 360) / 100 = -1.
    EXPECT_FLOAT_EQ(throttle->value(), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.75f);
}

TEST_F(ThrottleTest, HidingTheHeldThrottleLetsGo)
{
    world.PointerDown(1040, 460);
    world.Frames();
    ASSERT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // No frame runs before the checks, so the axis must drop to 0 within this call.
    control->SetActive(false);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(throttle->IsHeld());
}

TEST_F(ThrottleTest, KnobMovesWithTheValue)
{
    eng::GameObject* knob = Element("Knob", {.size = {100, 40}}, control);
    throttle->handle = knob->GetComponent<eng::RectTransform>();
    world.PointerDown(1040, 410);
    world.Frames();
    EXPECT_FLOAT_EQ(knob->GetComponent<eng::RectTransform>()->anchoredPosition.y, 50.0f); // half of the half height
    world.PointerUp(1040, 410);
    world.Frames();
    EXPECT_FLOAT_EQ(knob->GetComponent<eng::RectTransform>()->anchoredPosition.y, 0.0f);

    // The knob shows what the game reads, keys and script included.
    world.KeyDown(eng::Key::S);
    world.Frames();
    // -1 times the half height of 100; no finger is down by now.
    EXPECT_FLOAT_EQ(knob->GetComponent<eng::RectTransform>()->anchoredPosition.y, -100.0f);
    world.KeyUp(eng::Key::S);
    world.Input().SetAxisOverride(eng::Axis::Vertical, 0.5f);
    world.Frames();
    EXPECT_FLOAT_EQ(knob->GetComponent<eng::RectTransform>()->anchoredPosition.y, 50.0f);
}

TEST_F(ThrottleTest, UnknownAxisIsReportedOnceAndFeedsNothing)
{
    throttle->axis = "Sideways";
    world.PointerDown(1040, 460);
    world.Frames();
    // A different height on a later frame gives a second chance to report, yet the count must stay
    // at 1.
    world.PointerMove(1040, 450);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(world.CountContaining("Sideways"), 1);
}
