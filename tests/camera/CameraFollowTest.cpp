// The follow camera's start, view modes and smoothed follow step.
#include "CameraFixture.h"

#include "platform/engine/Reflection.h"

#include <vector>

namespace {

using M = e_CAMERA_MODE;

TEST_F(CameraTest, StartsWhenEnabledAndFollowsTheBoatsViewPoint)
{
    GlobalVariables::mCameraMode = M::CrashView; // left over from the previous level
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    engine->SetScreenSize(1000, 600);
    cam = eng::GameObject::Create("Main Camera")->AddComponent<CameraSmoothFollowWithRotation>();
    cam->set_enabled(false);
    Frame(3);
    // The boat (and its view point) is activated by the level before the camera is switched on.
    view = Anchor("View", eng::Vec3(0.0f));
    EXPECT_FALSE(cam->target);
    cam->set_enabled(true);
    Frame();

    EXPECT_EQ(cam->target.Get(), view->transform());
    EXPECT_EQ(cam->_tFreeHandView.Get(), view->transform());
    EXPECT_EQ(GlobalVariables::mCameraMode, M::FreeHandView);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    EXPECT_FLOAT_EQ(cam->distance, 30.0f);
    EXPECT_FLOAT_EQ(cam->height, 3.5f);
    EXPECT_FLOAT_EQ(cam->rotationDamping, 3.0f);
    EXPECT_FLOAT_EQ(cam->heightDamping, 2.0f);
    EXPECT_FLOAT_EQ(cam->XTouch, 250.0f);
    EXPECT_FLOAT_EQ(cam->YTouch, 120.0f);
    EXPECT_FLOAT_EQ(cam->WTouchArea, 1000.0f - 1000.0f / 2.71f);
    EXPECT_FLOAT_EQ(cam->HTouchArea, 500.0f);
}

TEST_F(CameraTest, WithoutAViewPointReportsOnceAndStaysPut)
{
    cam = eng::GameObject::Create("Main Camera")->AddComponent<CameraSmoothFollowWithRotation>();
    cam->transform()->SetPosition(eng::Vec3(1.0f, 2.0f, 3.0f));
    Frame(10);
    EXPECT_FALSE(cam->target);
    EXPECT_EQ(CamPos(), eng::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(LogLinesContaining("no active object named \"View\""), 1);
}

TEST_F(CameraTest, SettlesBehindAndAboveTheTargetFacingItsHeading)
{
    StartLevel();
    view->transform()->SetPosition(eng::Vec3(5.0f, 2.0f, 7.0f));
    view->transform()->SetEulerAngles(eng::Vec3(0.0f, 90.0f, 0.0f));
    Frame(600);

    eng::Vec3 t = view->transform()->position();
    EXPECT_NEAR(HeadingGap(CamHeading(), 90.0f), 0.0f, 0.01f);
    EXPECT_NEAR(CamPos().x, t.x - 30.0f, 0.01f);
    EXPECT_NEAR(CamPos().y, t.y + 3.5f, 0.001f);
    EXPECT_NEAR(CamPos().z, t.z, 0.01f);
    // Looking at the target.
    eng::Vec3 toTarget = glm::normalize(t - CamPos());
    EXPECT_NEAR(glm::dot(cam->transform()->forward(), toTarget), 1.0f, 1e-5f);
}

// Follow step twice per frame: the fraction is applied twice, so a frame closes 1 - (1 - f)^2 of the gap.
TEST_F(CameraTest, FreeHandFrameClosesTheGapTwice)
{
    StartLevel();
    view->transform()->SetEulerAngles(eng::Vec3(0.0f, 90.0f, 0.0f));
    view->transform()->SetPosition(eng::Vec3(0.0f, 10.0f, 0.0f));
    float y0 = CamPos().y; // 3.5
    Frame();

    float fTurn = 3.0f / 60.0f, fHeight = 2.0f / 60.0f;
    float twiceTurn = 1.0f - (1.0f - fTurn) * (1.0f - fTurn);
    float twiceHeight = 1.0f - (1.0f - fHeight) * (1.0f - fHeight);
    EXPECT_NEAR(CamHeading(), 90.0f * twiceTurn, 1e-3f);
    EXPECT_NEAR(CamPos().y, y0 + (13.5f - y0) * twiceHeight, 1e-4f);
    EXPECT_NEAR(FlatDistance(view->transform()->position()), 30.0f, 1e-3f);
}

// Height smoothing (damping 2 in each) seen over one frame, per mode: twice where the mode follows twice.
TEST_F(CameraTest, FollowStepRunsTwiceInTheFollowingModes)
{
    struct Case {
        M mode;
        float wantedHeight;
        int follows;
    };
    const std::vector<Case> cases = {{M::FreeHandView, 3.5f, 2}, {M::FreeDoorView, 3.5f, 2}, {M::CrashView, 15.0f, 2}};
    StartLevel();
    cam->_tFreeDoorView = view->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        GlobalVariables::mCameraMode = c.mode;
        cam->SetTargetForCameraToFollow();
        cam->xOffset = cam->yOffset = 0.0f;
        cam->height = c.wantedHeight;
        cam->transform()->SetPosition(eng::Vec3(0.0f, 30.0f, -20.0f));
        Frame();
        float keep = std::pow(1.0f - 2.0f / 60.0f, float(c.follows));
        EXPECT_NEAR(CamPos().y, c.wantedHeight + (30.0f - c.wantedHeight) * keep, 1e-4f);
    }
}

TEST_F(CameraTest, TurnsTheShortWayRound)
{
    struct Case {
        float from, to;
    };
    for (Case c : {Case{10.0f, 350.0f}, Case{350.0f, 10.0f}, Case{170.0f, 200.0f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        StartLevel(eng::Vec3(0.0f), c.to);
        PlaceBehind(c.from, 30.0f, 3.5f);
        float gap = HeadingGap(c.from, c.to); // +-20 or 30
        Frame();
        float moved = HeadingGap(c.from, CamHeading());
        EXPECT_GT(moved * gap, 0.0f) << "turned the long way";
        EXPECT_LT(std::fabs(moved), std::fabs(gap));
        Frame(600);
        EXPECT_NEAR(HeadingGap(CamHeading(), c.to), 0.0f, 0.01f);
        eng::Destroy(view);
        eng::Destroy(cam->gameObject());
        Frame();
    }
}

// Damping 100 (driver view) makes the fraction 1 at 100 frames per second or fewer.
TEST_F(CameraTest, DriverViewSnapsAtUsualFrameRates)
{
    struct Case {
        double dt;
        bool snaps;
    };
    for (Case c : {Case{1.0 / 30.0, true}, Case{1.0 / 60.0, true}, Case{1.0 / 100.0, true}, Case{1.0 / 200.0, false}}) {
        SCOPED_TRACE(c.dt);
        StartLevel();
        eng::GameObject* seat = Anchor("_tDriverView", eng::Vec3(3.0f, 1.0f, 4.0f), 30.0f);
        cam->_tDriverView = seat->transform();
        cam->SetCameraToStatic(M::DriverView);
        EXPECT_EQ(GlobalVariables::mCameraMode, M::DriverView);
        EXPECT_EQ(CamPos(), seat->transform()->position()); // placed at once
        EXPECT_FLOAT_EQ(cam->distance, 1.0f);
        EXPECT_FLOAT_EQ(cam->height, 0.0f);

        seat->transform()->SetPosition(eng::Vec3(3.0f, 6.0f, 4.0f));
        seat->transform()->SetEulerAngles(eng::Vec3(0.0f, 120.0f, 0.0f));
        Frame(1, c.dt);
        if (c.snaps) {
            EXPECT_NEAR(HeadingGap(CamHeading(), 120.0f), 0.0f, 1e-3f);
            EXPECT_NEAR(CamPos().y, 6.0f, 1e-5f);
            EXPECT_NEAR(FlatDistance(seat->transform()->position()), 1.0f, 1e-5f);
        } else {
            EXPECT_GT(std::fabs(HeadingGap(CamHeading(), 120.0f)), 1.0f);
            EXPECT_LT(CamPos().y, 5.9f);
        }
        eng::Destroy(view);
        eng::Destroy(seat);
        eng::Destroy(cam->gameObject());
        Frame();
    }
}

TEST_F(CameraTest, FreeDoorViewLooksFiftyDegreesOffTheHeading)
{
    StartLevel();
    eng::GameObject* door = Anchor("_tFreeDoorView", eng::Vec3(0.0f, 1.0f, 2.0f), 0.0f);
    cam->_tFreeDoorView = door->transform();
    GlobalVariables::mCameraMode = M::FreeDoorView;
    cam->SetTargetForCameraToFollow();
    EXPECT_EQ(cam->target.Get(), door->transform());
    EXPECT_FLOAT_EQ(cam->distance, 10.0f);
    Frame(600);
    EXPECT_NEAR(HeadingGap(CamHeading(), 310.0f), 0.0f, 0.01f); // -310 subtracted is +310, the same as -50
    EXPECT_NEAR(FlatDistance(door->transform()->position()), 10.0f, 1e-3f);
}

// In the placed views the camera sits on the anchor with the anchor's rotation.
TEST_F(CameraTest, PlacedViewsSitOnTheirAnchor)
{
    StartLevel();
    eng::GameObject* full = Anchor("_tTrainFullView", eng::Vec3(10.0f, 4.0f, -3.0f), 45.0f);
    eng::GameObject* front = Anchor("TrainFrontView", eng::Vec3(-6.0f, 2.0f, 8.0f), 200.0f);
    cam->_tTrainFullView = full->transform();
    struct Case {
        M mode;
        eng::Transform* anchor;
    };
    // The station view keeps the target it had (the front anchor here).
    for (Case c : {Case{M::TrainFullView, full->transform()}, Case{M::FrontView, front->transform()},
             Case{M::StationView, front->transform()}}) {
        SCOPED_TRACE(int(c.mode));
        GlobalVariables::mCameraMode = c.mode;
        cam->SetTargetForCameraToFollow();
        EXPECT_EQ(cam->target.Get(), c.anchor);
        Frame();
        EXPECT_NEAR(glm::distance(CamPos(), c.anchor->position()), 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(glm::dot(cam->transform()->rotation(), c.anchor->rotation())), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, FrontViewWithoutItsAnchorReportsAndHoldsStill)
{
    StartLevel();
    Frame(5);
    eng::Vec3 before = CamPos();
    GlobalVariables::mCameraMode = M::FrontView;
    cam->SetTargetForCameraToFollow();
    cam->SetTargetForCameraToFollow();
    EXPECT_FALSE(cam->target);
    Frame(5);
    EXPECT_EQ(CamPos(), before);
    EXPECT_EQ(LogLinesContaining("no active object named \"TrainFrontView\""), 1);
}

TEST_F(CameraTest, BridgeViewSitsOnTheAnchorAndTurnsToItsHeading)
{
    StartLevel();
    eng::GameObject* bridge = Anchor("_tBridgeView1", eng::Vec3(20.0f, 8.0f, 20.0f), 70.0f);
    cam->_tBridgeView1 = bridge->transform();
    cam->SetCameraToStatic(M::BridgeView_1);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::BridgeView_1);
    EXPECT_EQ(cam->target.Get(), bridge->transform());
    EXPECT_FLOAT_EQ(cam->rotationDamping, 5.0f);
    EXPECT_FLOAT_EQ(cam->heightDamping, 3.0f);
    Frame();
    EXPECT_NEAR(glm::distance(CamPos(), bridge->transform()->position()), 0.0f, 1e-5f);
    Frame(600);
    EXPECT_NEAR(glm::distance(CamPos(), bridge->transform()->position()), 0.0f, 1e-5f);
    EXPECT_NEAR(HeadingGap(CamHeading(), 70.0f), 0.0f, 0.1f);
}

TEST_F(CameraTest, OnPlaceViewJumpsToTheTargetThenFollowsOnce)
{
    StartLevel(eng::Vec3(2.0f, 1.0f, 3.0f), 40.0f);
    cam->rotationOffSet = eng::Vec3(0.0f, 12.0f, 0.0f);
    cam->SetCameraToStatic(M::OnPlaceView);
    EXPECT_EQ(cam->rotationOffSet, eng::Vec3(0.0f));
    EXPECT_EQ(CamPos(), view->transform()->position());
    EXPECT_FLOAT_EQ(cam->rotationDamping, 5.0f);
    EXPECT_FLOAT_EQ(cam->heightDamping, 3.0f);
    Frame();
    // One follow step from the target's own height: 3.5 above it, fraction 3/60.
    EXPECT_NEAR(CamPos().y, 1.0f + 3.5f * 3.0f / 60.0f, 1e-5f);
}

TEST_F(CameraTest, WithItsTargetGoneTheCameraStaysWhereItIs)
{
    StartLevel();
    eng::Destroy(view);
    Frame();
    EXPECT_FALSE(cam->target);
    eng::Vec3 pos = CamPos();
    Frame(10);
    EXPECT_EQ(CamPos(), pos);
}

TEST_F(CameraTest, InstanceFindsCachesAndForgetsTheSceneController)
{
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), nullptr);
    StartLevel();
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), cam);
    auto* other = eng::GameObject::Create("Other Camera")->AddComponent<CameraSmoothFollowWithRotation>();
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), cam); // cached
    CameraSmoothFollowWithRotation::SetInstance(other);
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), other);
    eng::Destroy(other->gameObject());
    Frame();
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), cam); // the destroyed one is replaced
    eng::Destroy(cam->gameObject());
    Frame();
    EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), nullptr);
}

// Scene data sets these fields and binds these calls by name.
TEST_F(CameraTest, SceneDataReachesFieldsAndCalls)
{
    const eng::ClassInfo* info = eng::ClassRegistry::Find("CameraSmoothFollowWithRotation");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"target", "_tDriverView", "_tFreeHandView", "_tFreeDoorView", "_tLevelFailedView", "_tBridgeView1",
             "_tTrainFullView", "distance", "height", "rotationOffSet", "rotationDamping", "heightDamping", "mf_FreeHandResponse",
             "limitOnDirection"})
        EXPECT_NE(info->FindField(f), nullptr) << f;

    StartLevel();
    eng::GameObject* seat = Anchor("_tDriverView", eng::Vec3(0.0f, 1.0f, 0.0f));
    cam->_tDriverView = seat->transform();
    const eng::MethodInfo* toStatic = info->FindMethod("SetCameraToStatic");
    ASSERT_NE(toStatic, nullptr);
    std::string error;
    EXPECT_TRUE(toStatic->call(*cam, "3", &error)) << error;
    EXPECT_EQ(GlobalVariables::mCameraMode, M::DriverView);
    EXPECT_EQ(cam->target.Get(), seat->transform());

    toStatic->call(*cam, "42", &error);
    EXPECT_EQ(GlobalVariables::mCameraMode, M::DriverView);
    EXPECT_EQ(LogLinesContaining("no camera mode 42"), 1);

    const eng::MethodInfo* apply = info->FindMethod("SetTargetForCameraToFollow");
    ASSERT_NE(apply, nullptr);
    GlobalVariables::mCameraMode = M::FreeHandView;
    apply->call(*cam, "", &error);
    EXPECT_EQ(cam->target.Get(), view->transform());
}

} // namespace
