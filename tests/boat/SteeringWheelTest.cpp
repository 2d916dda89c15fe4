// The steering wheel driven through real pointer events: dead zone, clamps, release timing, GetAngle range, keys.
#include "TestWorld.h"

#include "boat/SteeringWheel.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float cCx = 200.0f, cCy = 200.0f; // wheel centre on the 1280x720 screen

class WheelTest : public ::testing::Test {
protected:
    WheelTest()
    {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* w = eng::GameObject::Create("SteeringWheel", canvas->transform());
        auto* rt = w->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = eng::Vec2(0.0f, 0.0f);
        rt->sizeDelta = eng::Vec2(240.0f, 240.0f);
        rt->anchoredPosition = eng::Vec2(cCx, cCy);
        image = w->AddComponent<eng::Image>();
        wheel = w->AddComponent<SteeringWheel>();
        wheel->UI_Element = image;
        world.Frames();
    }
    // Point on a circle of radius 100 around the centre, at a compass angle (0 up, 90 right).
    static eng::Vec2 At(float inDegrees, float inRadius = 100.0f)
    {
        float r = inDegrees * 3.14159265f / 180.0f;
        return eng::Vec2(cCx + inRadius * std::sin(r), cCy + inRadius * std::cos(r));
    }
    // Each touch is followed by its frame.
    void Down(eng::Vec2 inP) { world.PointerDown(inP.x, inP.y), world.Frames(); }
    void Move(eng::Vec2 inP) { world.PointerMove(inP.x, inP.y), world.Frames(); }
    void Up(eng::Vec2 inP) { world.PointerUp(inP.x, inP.y), world.Frames(); }
    // Turns clockwise (positive) or anticlockwise in 10 degree moves.
    void Turn(float inFrom, float inBy)
    {
        float step = inBy > 0 ? 10.0f : -10.0f;
        for (float a = inFrom + step; std::fabs(a - inFrom) <= std::fabs(inBy) + 1e-3f; a += step)
            Move(At(a));
    }

    TestWorld world{{.input = true}};
    eng::PointerDispatcher dispatcher{world.Input()};
    eng::Image* image = nullptr;
    SteeringWheel* wheel = nullptr;
};

TEST_F(WheelTest, CentreIsTheMiddleOfThePictureOnScreen)
{
    EXPECT_NEAR(wheel->CenterPoint().x, cCx, 1e-3f);
    EXPECT_NEAR(wheel->CenterPoint().y, cCy, 1e-3f);
}

// A window resized mid-level moves the picture: the centre follows, so a clockwise turn still steers right.
TEST_F(WheelTest, CentreFollowsAResizedScreen)
{
    world.Engine().SetScreenSize(640, 360); // the canvas scales by a half
    world.Frames();
    EXPECT_NEAR(wheel->CenterPoint().x, cCx * 0.5f, 1e-3f);
    EXPECT_NEAR(wheel->CenterPoint().y, cCy * 0.5f, 1e-3f);
    const eng::Vec2 c = wheel->CenterPoint();
    Down(c + eng::Vec2(0.0f, 50.0f));
    Move(c + eng::Vec2(35.0f, 35.0f));
    Move(c + eng::Vec2(50.0f, 0.0f));
    EXPECT_NEAR(wheel->WheelAngle(), 90.0f, 1e-2f);
}

TEST_F(WheelTest, ClockwiseTurnGivesAPositiveAngleOnBothHalves)
{
    Down(At(-30.0f));
    Turn(-30.0f, 60.0f); // across the top, left half to right half
    EXPECT_NEAR(wheel->WheelAngle(), 60.0f, 0.5f);
    Turn(30.0f, 140.0f); // down the right side, short of the bottom (straight down is the rule's seam)
    Move(At(175.0f));
    EXPECT_NEAR(wheel->WheelAngle(), 200.0f, 0.5f) << "clamped at the stop";
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 1.0f);
    EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1.0f);
    // The picture turns clockwise on the screen: local z rotation is minus the angle.
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 360.0f - 200.0f, 0.5f);
}

TEST_F(WheelTest, PastTheStopTurningBackMovesOffItAtOnce)
{
    Down(At(0.0f));
    Turn(0.0f, -170.0f);
    Turn(-170.0f, -60.0f); // well past -200 in total
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -200.0f);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), -1.0f);
    Move(At(-220.0f)); // 10 degrees back clockwise
    EXPECT_NEAR(wheel->WheelAngle(), -190.0f, 0.5f);
}

TEST_F(WheelTest, DeadZoneNeitherTurnsNorJumpsWhenLeft)
{
    Down(At(10.0f, 15.0f)); // inside 20 px
    Move(At(80.0f, 15.0f));
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 0.0f);
    // The first event outside adds only the change since the last event inside.
    Move(At(90.0f, 100.0f));
    EXPECT_NEAR(wheel->WheelAngle(), 10.0f, 0.5f);
}

TEST_F(WheelTest, ReleaseRunsBackToZeroAt200DegreesPerSecond)
{
    Down(At(0.0f));
    Turn(0.0f, 150.0f);
    ASSERT_NEAR(wheel->WheelAngle(), 150.0f, 0.5f);
    Up(At(150.0f));
    EXPECT_FALSE(wheel->IsHeld());
    float start = wheel->GetAngle();
    // 0.75 s to come back from 150 degrees; GetAngle falls linearly.
    world.Frames(22);
    EXPECT_NEAR(wheel->GetAngle(), start - 23.0f * (200.0f / 60.0f) / 200.0f, 0.02f);
    world.Frames(30);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 0.0f) << "the last step ends exactly at zero";
}

TEST_F(WheelTest, KeysTurnLikeAFingerAndLetGo)
{
    world.KeyDown(eng::Key::D);
    world.Frames(60);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 200.0f);
    world.KeyUp(eng::Key::D);
    world.Frames(70);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 0.0f);
    world.KeyDown(eng::Key::Left);
    world.Frames(10);
    EXPECT_LT(wheel->GetAngle(), 0.0f);
}

// A gamepad's stick turns the wheel as far as it leans, at the keys' rate, even while it also holds an arrow.
TEST_F(WheelTest, StickTurnsTheWheelAsFarAsItLeans)
{
    const float most = wheel->maximumSteeringAngle;
    world.Input().Push(eng::InputEvent::AxisEvent(eng::Axis::Horizontal, 0.5f));
    world.Frames(120);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 0.5f * most) << "half a lean, half the wheel, held there";

    world.KeyDown(eng::Key::Right); // the stick past half way also holds its arrow
    world.Input().Push(eng::InputEvent::AxisEvent(eng::Axis::Horizontal, -0.25f));
    world.Frames(120);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -0.25f * most) << "the lean wins over the arrow it holds";

    world.KeyUp(eng::Key::Right);
    world.Input().Push(eng::InputEvent::AxisEvent(eng::Axis::Horizontal, 0.0f));
    world.Frames(120);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), 0.0f) << "a stick at rest hands the wheel back to the release rule";
}

} // namespace
