// Touches on the follow camera: the free-hand orbit and its decaying swing, the driver's look-around, the tracker.
#include "CameraFixture.h"

#include <vector>

namespace {

using M = e_CAMERA_MODE;

// A drag of dx pixels in one frame swings the wanted heading by 0.09 dx at once and 0.9 dx in all, whether the
// finger then stays down or lifts.
TEST_F(CameraTest, OneFrameDragSwingsAndDiesAway)
{
    struct Case {
        float dx;
        bool lift;
    };
    for (Case c : {Case{100.0f, false}, Case{100.0f, true}, Case{-40.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + (c.lift ? " lifted" : " held"));
        StartLevel();
        Down(cMidX, cMidY);
        Frame();
        EXPECT_TRUE(cam->isSingleTouch);
        EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 0.0f);

        Move(cMidX + c.dx, cMidY);
        Frame();
        EXPECT_NEAR(cam->rotationOffSet.y, -0.09f * c.dx, 1e-4f);
        EXPECT_NEAR(cam->xOffset, 0.09f * c.dx, 1e-4f);
        EXPECT_FLOAT_EQ(cam->height, 3.5f);

        if (c.lift)
            Up(cMidX + c.dx, cMidY);
        Frame();
        EXPECT_EQ(cam->isSingleTouch, !c.lift);
        EXPECT_NEAR(cam->xOffset, 0.081f * c.dx, 1e-4f); // still decaying, not stopped
        Frame(400);
        EXPECT_NEAR(cam->rotationOffSet.y, -0.9f * c.dx, 1e-3f);
        EXPECT_NEAR(HeadingGap(CamHeading(), 0.9f * c.dx), 0.0f, 0.01f);
        EXPECT_NEAR(FlatDistance(view->transform()->position()), 30.0f, 1e-3f);

        if (!c.lift)
            Up(cMidX + c.dx, cMidY);
        Frame();
        eng::Destroy(view);
        eng::Destroy(cam->gameObject());
        Frame();
    }
}

// Each frame's drag sets the swing velocity; it does not add to the one already under way.
TEST_F(CameraTest, EachDragSetsTheSwingAfresh)
{
    StartLevel();
    Down(cMidX, cMidY);
    Frame();
    Move(cMidX + 100.0f, cMidY + 10.0f);
    Frame();
    Move(cMidX + 120.0f, cMidY + 5.0f);
    Frame();
    EXPECT_NEAR(cam->xOffset, 0.1f * 20.0f * 0.9f, 1e-4f);
    EXPECT_NEAR(cam->yOffset, 0.1f * -5.0f * 0.9f, 1e-4f);
    EXPECT_NEAR(cam->rotationOffSet.y, -(9.0f + 1.8f), 1e-4f);
}

// Only a touch that begins strictly inside the rectangle drags, even if it later moves into it.
TEST_F(CameraTest, DragBegunOutsideTheTouchAreaNeverSwings)
{
    const std::vector<eng::Vec2> starts = {{100.0f, 300.0f}, {900.0f, 300.0f}, {500.0f, 100.0f}, {500.0f, 650.0f},
        {320.0f, 300.0f}, {500.0f, 144.0f}, {500.0f, 600.0f}}; // the last three on edges
    StartLevel();
    for (eng::Vec2 s : starts) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        Down(s.x, s.y);
        Frame();
        for (float x : {cMidX, cMidX + 60.0f, cMidX + 120.0f}) {
            Move(x, cMidY - 50.0f);
            Frame();
        }
        EXPECT_FALSE(cam->isSingleTouch);
        EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 0.0f);
        EXPECT_FLOAT_EQ(cam->height, 3.5f);
        Up(cMidX + 120.0f, cMidY - 50.0f);
        Frame();
    }
}

TEST_F(CameraTest, SecondFingerStopsTheDragButTheSwingGoesOn)
{
    StartLevel();
    Down(cMidX, cMidY);
    Frame();
    Move(cMidX + 100.0f, cMidY);
    Frame();
    float swing = cam->xOffset; // 9
    ASSERT_NEAR(swing, 9.0f, 1e-4f);

    Down(700.0f, 400.0f, 1);
    Frame();
    EXPECT_FALSE(cam->isSingleTouch);
    swing *= 0.9f;
    EXPECT_NEAR(cam->xOffset, swing, 1e-4f);

    // Neither the two-finger moves nor the first finger alone after the second lifts drag again.
    Move(cMidX + 200.0f, cMidY);
    Frame();
    Up(700.0f, 400.0f, 1);
    Frame();
    Move(cMidX + 300.0f, cMidY);
    Frame();
    Move(cMidX + 400.0f, cMidY);
    Frame();
    swing *= 0.9f * 0.9f * 0.9f * 0.9f;
    EXPECT_FALSE(cam->isSingleTouch);
    EXPECT_NEAR(cam->xOffset, swing, 1e-4f);
    Frame(400);
    EXPECT_NEAR(cam->rotationOffSet.y, -90.0f, 1e-3f); // only the first drag's 0.9 x 100
}

// height -= 0.9 dy in all, clamped to 3.5..10: only a downward drag raises the camera.
TEST_F(CameraTest, FreeHandHeightStaysBetweenItsLimits)
{
    struct Case {
        float fromY, dy, finalHeight;
    };
    for (Case c :
        {Case{590.0f, -5.0f, 8.0f}, Case{590.0f, -500.0f, 10.0f}, Case{150.0f, 50.0f, 3.5f}, Case{150.0f, 400.0f, 3.5f}}) {
        SCOPED_TRACE(c.dy);
        StartLevel();
        Down(cMidX, c.fromY);
        Frame();
        Move(cMidX, c.fromY + c.dy);
        for (int i = 0; i < 400; ++i) {
            Frame();
            ASSERT_GE(cam->height, 3.5f);
            ASSERT_LE(cam->height, 10.0f);
        }
        EXPECT_NEAR(cam->height, c.finalHeight, 1e-3f);
        EXPECT_NEAR(CamPos().y, view->transform()->position().y + c.finalHeight, 1e-3f);
        Up(cMidX, c.fromY + c.dy);
        Frame();
        eng::Destroy(view);
        eng::Destroy(cam->gameObject());
        Frame();
    }
}

// One degree per 10 px of horizontal drag, at most 20 either side; moves outside the rectangle are ignored.
TEST_F(CameraTest, DriverViewLooksAroundWithinLimits)
{
    StartLevel();
    eng::GameObject* seat = Anchor("_tDriverView", eng::Vec3(0.0f, 2.0f, 0.0f), 0.0f);
    cam->_tDriverView = seat->transform();
    cam->SetCameraToStatic(M::DriverView);
    Down(cMidX, cMidY);
    Frame();
    EXPECT_EQ(cam->_startTouchPoint, eng::Vec3(cMidX, cMidY, 0.0f));
    EXPECT_EQ(cam->rotationOffSet, eng::Vec3(0.0f));

    struct Step {
        float x, y;
        float offX, offY; // rotationOffSet afterwards
    };
    const std::vector<Step> steps = {
        {600.0f, 300.0f, 10.0f, 10.0f},
        {800.0f, 300.0f, 30.0f, 20.0f}, // clamped to the limit
        {900.0f, 300.0f, 30.0f, 20.0f},
        {330.0f, 700.0f, 30.0f, 20.0f}, // outside: unchanged
        {320.0f, 300.0f, -18.0f, -18.0f},
        {500.0f, 144.0f, 0.0f, 0.0f}, // on the edges: counted
        {350.0f, 600.0f, -15.0f, -15.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        Move(s.x, s.y);
        Frame();
        EXPECT_NEAR(cam->rotationOffSet.x, s.offX, 1e-4f);
        EXPECT_NEAR(cam->rotationOffSet.y, s.offY, 1e-4f);
        EXPECT_FLOAT_EQ(cam->rotationOffSet.z, 0.0f);
        // Damping 100 snaps the view to the seat's heading minus the offset.
        EXPECT_NEAR(HeadingGap(CamHeading(), -s.offY), 0.0f, 1e-3f);
    }
    Up(350.0f, 600.0f);
    Frame();
    EXPECT_FALSE(cam->_bIsTouch);
    EXPECT_EQ(cam->rotationOffSet, eng::Vec3(0.0f));
    EXPECT_NEAR(HeadingGap(CamHeading(), 0.0f), 0.0f, 1e-3f);
}

TEST_F(CameraTest, TrackerFollowsTheFirstTouch)
{
    StartLevel();
    using P = eng::TouchPhase;
    struct Step {
        int event; // 0 none, 1 down, 2 move, 3 up
        float x, y;
        bool tracked;
        P phase;
        eng::Vec3 pos;
    };
    const std::vector<Step> steps = {
        {1, 100.0f, 100.0f, true, P::Began, {100.0f, 100.0f, 0.0f}},
        {0, 0.0f, 0.0f, true, P::Moved, {100.0f, 100.0f, 0.0f}}, // held still
        {2, 120.0f, 130.0f, true, P::Moved, {120.0f, 130.0f, 0.0f}}, {3, 125.0f, 135.0f, false, P::Ended, {125.0f, 135.0f, 0.0f}},
        {0, 0.0f, 0.0f, false, P::Ended, {125.0f, 135.0f, 0.0f}}, // no touch: kept
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        if (s.event == 1)
            Down(s.x, s.y);
        else if (s.event == 2)
            Move(s.x, s.y);
        else if (s.event == 3)
            Up(s.x, s.y);
        Frame();
        EXPECT_EQ(cam->_bIsTouch, s.tracked);
        EXPECT_EQ(cam->_touchPhaseInScreen, s.phase);
        EXPECT_EQ(cam->_touchPosInScreen, s.pos);
    }
}

} // namespace
