// Virtual axes: keys give -1, 0 or 1; the on-screen control feeds the rest; an override holds the value.
#include "InputFixture.h"

#include "platform/input/Input.h"

#include <cmath>
#include <optional>
#include <vector>

using eng::Axis;
using eng::Input;
using eng::Key;

// Sets the sources of an axis (override, keys, gamepad, on-screen control) in different mixes and
// reads the result back through Input::GetAxis. Key and gamepad values are queued events that need
// world.Frames() before they count, while the control value and the override are set directly on
// the input system. The first source that applies wins, in the order override, keys, gamepad,
// control. Table rows share one world, so each row sets its sources again and lifts its keys.
TEST_F(InputTest, VerticalAxisFromKeysControlAndOverride)
{
    struct Row {
        const char* what;
        std::vector<Key> held;
        float control;
        // Empty means no override, which differs from an override of 0: with W held, empty gives 1
        // and 0.0 gives 0.
        std::optional<float> override;
        float expected;
    };
    const std::vector<Row> rows = {
        {"nothing", {}, 0.0f, {}, 0.0f},
        {"W", {Key::W}, 0.0f, {}, 1.0f},
        {"Up", {Key::Up}, 0.0f, {}, 1.0f},
        {"S", {Key::S}, 0.0f, {}, -1.0f},
        {"Down", {Key::Down}, 0.0f, {}, -1.0f},
        {"W and S cancel", {Key::W, Key::S}, 0.0f, {}, 0.0f},
        {"W and Up", {Key::W, Key::Up}, 0.0f, {}, 1.0f},
        {"control alone", {}, 0.4f, {}, 0.4f},
        {"a key wins over the control", {Key::S}, 0.4f, {}, -1.0f},
        {"both keys still win over the control", {Key::W, Key::S}, 0.4f, {}, 0.0f},
        {"override wins over keys", {Key::W}, 0.4f, -0.25f, -0.25f},
        {"override of 0 holds 0", {Key::W}, 0.4f, 0.0f, 0.0f},
        {"override is clamped", {}, 0.0f, 3.0f, 1.0f},
        {"A and D are not vertical", {Key::A, Key::D}, 0.0f, {}, 0.0f},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        for (Key k : r.held)
            world.KeyDown(k);
        // Both setters run for each row, even with 0 or empty, because their values would
        // otherwise carry over from the row before.
        world.Input().SetControlValue(Axis::Vertical, r.control);
        world.Input().SetAxisOverride(Axis::Vertical, r.override);
        world.Frames();
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), r.expected);
        for (Key k : r.held)
            world.KeyUp(k);
        world.Frames();
    }
}

TEST_F(InputTest, ReleasingTheOverrideReturnsToKeysAndControl)
{
    world.Input().SetControlValue(Axis::Vertical, -0.5f);
    world.Input().SetAxisOverride(Axis::Vertical, 1.0f);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    world.Input().SetAxisOverride(Axis::Vertical, std::nullopt);
    // Read without a new frame: letting go of the override takes effect at once, and the control
    // value of -0.5 set before it is still there.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    world.KeyDown(Key::W);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(InputTest, HorizontalAxisFromTurnKeys)
{
    world.KeyDown(Key::A);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // A is still held, so the two directions cancel to 0; once A is lifted, Right alone gives 1.
    world.KeyDown(Key::Right);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    world.KeyUp(Key::A);
    world.Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce)
{
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    // Two reads of the unknown name leave one message, so polling a wrong name does not repeat the
    // report.
    EXPECT_EQ(world.CountContaining("\"Throttle\""), 1);
    EXPECT_EQ(eng::AxisFromName("Vertical"), Axis::Vertical);
    EXPECT_FALSE(eng::AxisFromName("vertical"));
}

TEST_F(InputTest, GamepadAxisComesAfterKeysAndBeforeTheControl)
{
    struct Row {
        const char* what;
        float pad;
        std::optional<Key> held;
        std::optional<float> override;
        float expected;
    };
    const Row rows[] = {
        {"the pad's value over the control", 0.6f, {}, {}, 0.6f},
        {"a pad at rest hands back to the control", 0.0f, {}, {}, -0.3f},
        {"a key wins over the pad", 0.6f, Key::S, {}, -1.0f},
        {"the override wins over the pad", 0.6f, {}, 0.2f, 0.2f},
        {"out of range is clamped", -7.0f, {}, {}, -1.0f},
        {"not a number reads as rest", std::nanf(""), {}, {}, -0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        world.Input().SetControlValue(Axis::Vertical, -0.3f);
        world.Input().SetAxisOverride(Axis::Vertical, r.override);
        // Pushed even when the value is 0, so that the 0.6 of an earlier row cannot decide this
        // one.
        world.Input().Push(eng::InputEvent::AxisEvent(Axis::Vertical, r.pad));
        if (r.held)
            world.KeyDown(*r.held);
        world.Frames();
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), r.expected);
        if (r.held)
            world.KeyUp(*r.held);
        world.Frames();
    }
    // Focus lost: the pad's value goes with the keys.
    world.Input().SetAxisOverride(Axis::Vertical, std::nullopt);
    world.Input().Push(eng::InputEvent::AxisEvent(Axis::Vertical, 0.9f));
    world.Frames();
    world.Input().ReleaseAll();
    world.Frames();
    // ReleaseAll drops the 0.9 of the pad but not the control value, so the -0.3 set in the loop
    // shows again.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.3f);
}
