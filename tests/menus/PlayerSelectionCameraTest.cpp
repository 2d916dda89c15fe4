// The selection camera: the band where a drag may start, the anchor's limits, the movement rate, only the
// first finger followed, and the hand-over to another boat or to the fallback point.
#include "menus/PlayerSelectionCamera.h"
#include "platform/engine/GameObject.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the selection camera with simulated fingers in a small world and reads the transforms
// back. Each test builds its own CameraRig, in most cases hands it an anchor through
// ChangeTrainCamera, and then steps frames, since touches and movement take effect only as frames
// run. A drag shifts the anchor's local position and the camera closes in on the anchor, so the
// drag tests read the anchor and the rate tests read the camera. The expected numbers follow from
// the anchor's home of (1, 2, -9).
struct Move {
    float x, y;
};

// One camera looking at one anchor, on a screen of the given size.
class CameraRig {
public:
    // The boat stands at x 10, so the anchor's local x of 1 is world x 11. Limits worked out in
    // world instead of local coordinates would therefore show up in the drag tests.
    CameraRig(int inWidth = 1280, int inHeight = 720)
    {
        TestWorldSettings s;
        s.engine.screenWidth = inWidth;
        s.engine.screenHeight = inHeight;
        s.input = true;
        world = std::make_unique<TestWorld>(s);
        eng::GameObject* boat = eng::GameObject::Create("Boat");
        boat->transform()->localPosition = {10, 0, 0};
        anchor = eng::GameObject::Create("TrainFrontViewCameraPos", boat->transform())->transform();
        anchor->localPosition = cHome;
        look = eng::GameObject::Create("TrainEngineTarget", boat->transform())->transform();
        look->localPosition = {0, 1, 0};
        staticPos = eng::GameObject::Create("StaticPos")->transform();
        staticPos->localPosition = {0, 20, -30};
        camera = eng::GameObject::Create("MainCamera")->AddComponent<PlayerSelectionCamera>();
        // Set before any frame runs, because a camera without an anchor takes this point as its
        // goal.
        camera->_StaticPos = staticPos;
    }

    static constexpr eng::Vec3 cHome{1.0f, 2.0f, -9.0f};
    std::unique_ptr<TestWorld> world;
    eng::Transform* anchor = nullptr;
    eng::Transform* look = nullptr;
    eng::Transform* staticPos = nullptr;
    PlayerSelectionCamera* camera = nullptr;
};

} // namespace

TEST(PlayerSelectionCameraTest, TheDragBandIsSetOnceFromTheScreenAtStart)
{
    struct Case {
        int w, h;
        float xLow, xHigh, yLow, yHigh;
    };
    // The band leaves out an eighth of the width and a tenth of the height at each side: 1280 / 8
    // = 160 and 1280 - 160 = 1120, 720 / 10 = 72 and 720 - 72 = 648. The portrait case shows that
    // each axis uses its own screen dimension.
    for (const Case& c : {Case{1280, 720, 160, 1120, 72, 648}, Case{720, 1280, 90, 630, 128, 1152}}) {
        SCOPED_TRACE(c.w);
        CameraRig rig(c.w, c.h);
        rig.world->Frames(1);
        EXPECT_FLOAT_EQ(rig.camera->xTouchLowerPos, c.xLow);
        EXPECT_FLOAT_EQ(rig.camera->xTouchHigherPos, c.xHigh);
        EXPECT_FLOAT_EQ(rig.camera->yTouchLowerPos, c.yLow);
        EXPECT_FLOAT_EQ(rig.camera->yTouchHigherPos, c.yHigh);
        // A band recomputed for a width of 400 would start at 50, so an unchanged lower bound
        // proves the new size was ignored.
        rig.world->Engine().SetScreenSize(400, 300);
        rig.world->Frames(1);
        EXPECT_FLOAT_EQ(rig.camera->xTouchLowerPos, c.xLow) << "not recomputed";
    }
}

TEST(PlayerSelectionCameraTest, DragsMoveTheAnchorWithinItsBoxWhenTheyStartInsideTheBand)
{
    struct Case {
        const char* what;
        Move down;
        std::vector<Move> moves;
        eng::Vec3 expectShift;
    };
    // 50 px make one unit, so 150 px ask for 3 and are cut to 2. Screen y grows upwards and acts
    // inverted: 350 px down ask for 7 and are cut to 3, 400 px up ask for -8 and end at -2, which
    // is local y 0. In the last row 510 px reach the limit at once; the 250 px back would take off
    // 5 units if still followed, so a final shift of 2 proves the drag had ended.
    const Case cases[] = {
        {"50 px right is one unit", {640, 360}, {{690, 360}}, {1, 0, 0}},
        {"150 px right stops at the limit of 2", {640, 360}, {{790, 360}}, {2, 0, 0}},
        {"150 px left stops at -2", {640, 360}, {{490, 360}}, {-2, 0, 0}},
        {"up lowers the anchor", {640, 300}, {{640, 350}}, {0, -1, 0}},
        {"never below local y 0", {640, 200}, {{640, 600}}, {0, -2, 0}},
        {"down raises it at most 3", {640, 600}, {{640, 250}}, {0, 3, 0}},
        {"in small steps", {640, 360}, {{650, 360}, {665, 360}, {690, 360}}, {1, 0, 0}},
        {"starting in the left edge band", {100, 360}, {{400, 360}, {600, 360}}, {0, 0, 0}},
        {"starting in the right edge band", {1200, 360}, {{900, 360}}, {0, 0, 0}},
        {"starting in the top band", {640, 700}, {{640, 500}}, {0, 0, 0}},
        {"starting in the bottom band", {640, 30}, {{640, 300}}, {0, 0, 0}},
        {"a drag into the edge band applies once more, then stops", {640, 360}, {{1150, 360}, {1000, 360}, {900, 360}},
            {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraRig rig;
        TestWorld& w = *rig.world;
        rig.camera->ChangeTrainCamera(rig.anchor, rig.look);
        // Lets the camera start, and so compute its band, before the finger goes down.
        w.Frames(1);
        w.PointerDown(c.down.x, c.down.y);
        w.Frames(1);
        for (const Move& m : c.moves) {
            w.PointerMove(m.x, m.y);
            w.Frames(1);
        }
        // Released where the last move ended, so lifting the finger adds no distance of its own.
        w.PointerUp(c.moves.back().x, c.moves.back().y);
        w.Frames(2);
        const eng::Vec3 shift = rig.anchor->localPosition - CameraRig::cHome;
        EXPECT_NEAR(shift.x, c.expectShift.x, 1e-4);
        EXPECT_NEAR(shift.y, c.expectShift.y, 1e-4);
        EXPECT_FLOAT_EQ(shift.z, 0.0f) << "depth is never changed";
        EXPECT_FALSE(rig.camera->_bIsTouch);
    }
}

TEST(PlayerSelectionCameraTest, OnlyTheFirstFingerIsFollowed)
{
    CameraRig rig;
    TestWorld& w = *rig.world;
    rig.camera->ChangeTrainCamera(rig.anchor, rig.look);
    w.PointerDown(640, 360, 0);
    w.Frames(2);
    // If it were followed, this finger would shift the anchor: 200 px right ask for 4 units, cut
    // to 2, and 100 px down raise it by 2.
    w.PointerDown(500, 400, 1);
    w.Frames(1);
    w.PointerMove(700, 300, 1);
    w.Frames(1);
    w.PointerUp(700, 300, 1);
    w.Frames(2);
    EXPECT_EQ(rig.anchor->localPosition, CameraRig::cHome) << "the second finger moved nothing";

    // Finger 0 has been down all along. Its 50 px still count as one unit, so the other finger's
    // release did not end the drag.
    w.PointerMove(690, 360, 0);
    w.Frames(1);
    EXPECT_NEAR(rig.anchor->localPosition.x, CameraRig::cHome.x + 1.0f, 1e-4);
}

TEST(PlayerSelectionCameraTest, TheCameraCoversItsRateOfTheRemainingDistancePerSecond)
{
    struct Case {
        const char* what;
        double frame;
        float damping;
        float expectFraction;
    };
    // The fraction is rate times frame time, held to 1: 3.0 * 0.02 = 0.06 and 3.0 * 0.333 = 0.999,
    // while 4.0 * 0.333 = 1.332 would overshoot the anchor.
    const Case cases[] = {
        {"0.02 s at 3.0 is 6 %", 0.02, 3.0f, 0.06f},
        {"0.02 s at 1.0 is 2 %", 0.02, 1.0f, 0.02f},
        // The engine caps a frame at 0.333 s, so half a second at 3.0 covers 99.9 %.
        {"a long frame at 3.0", 0.5, 3.0f, 0.999f},
        {"a long frame at 4.0 jumps onto the anchor", 0.5, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraRig rig;
        // Can be set before the hand-over because a real anchor leaves the rate alone; an empty
        // one would replace it with 2.0.
        rig.camera->fHeightDamping = c.damping;
        rig.camera->ChangeTrainCamera(rig.anchor, rig.look);
        const eng::Vec3 from = rig.camera->transform()->position();
        const eng::Vec3 to = rig.anchor->position();
        // One frame only: each step is a share of what remains, so the shares of several frames
        // would compound.
        rig.world->Frames(1, c.frame);
        const eng::Vec3 at = rig.camera->transform()->position();
        EXPECT_NEAR(glm::length(at - from) / glm::length(to - from), c.expectFraction, 1e-4);
    }
}

TEST(PlayerSelectionCameraTest, HandOverSetsTheLimitsAndAnEmptyAnchorSendsTheCameraToTheFallbackPoint)
{
    CameraRig rig;
    PlayerSelectionCamera& cam = *rig.camera;
    cam.ChangeTrainCamera(rig.anchor, rig.look);
    EXPECT_EQ(cam._Target.Get(), rig.anchor);
    EXPECT_EQ(cam.target.Get(), rig.look);
    // The limits are local and are set by the call itself, before any frame: x is 1 - 2 and 1 + 2,
    // y runs from 0 to 2 + 3.
    EXPECT_FLOAT_EQ(cam.xLowerLimit, -1.0f);
    EXPECT_FLOAT_EQ(cam.xHigherLimit, 3.0f);
    EXPECT_FLOAT_EQ(cam.yLowerLimit, 0.0f);
    EXPECT_FLOAT_EQ(cam.yHigherLimit, 5.0f);
    EXPECT_FLOAT_EQ(cam.fHeightDamping, 3.0f);

    cam.ChangeTrainCamera(nullptr, nullptr);
    EXPECT_EQ(cam._Target.Get(), rig.staticPos);
    EXPECT_EQ(cam.target.Get(), rig.look) << "keeps looking at the last point";
    EXPECT_FLOAT_EQ(cam.fHeightDamping, 2.0f);
    EXPECT_FLOAT_EQ(cam.xHigherLimit, 3.0f) << "limits unchanged";
    const eng::Vec3 from = cam.transform()->position();
    rig.world->Frames(1, 0.02);
    const eng::Vec3 at = cam.transform()->position();
    EXPECT_NEAR(glm::length(at - from) / glm::length(rig.staticPos->position() - from), 0.04f, 1e-4);
}

TEST(PlayerSelectionCameraTest, WithoutAnAnchorTheCameraGoesToTheFallbackPointAndTurnsOnlyWithARate)
{
    for (float rate : {0.0f, 2.0f}) {
        SCOPED_TRACE(rate);
        CameraRig rig;
        rig.camera->rotationDamping = rate;
        // _Target stays empty, so the camera must choose the fallback point by itself; only the
        // point to look at is given.
        rig.camera->target = rig.look;
        const eng::Quat start = rig.camera->transform()->rotation();
        rig.world->Frames(300);
        EXPECT_EQ(rig.camera->_Target.Get(), rig.staticPos);
        EXPECT_NEAR(glm::length(rig.camera->transform()->position() - rig.staticPos->position()), 0.0f, 1e-3);
        const eng::Vec3 view = glm::normalize(rig.look->position() - rig.camera->transform()->position());
        // Both vectors have length 1, so the dot product is the cosine of the angle between them;
        // 0.999 allows about 2.6 degrees.
        const float facing = glm::dot(rig.camera->transform()->forward(), view);
        if (rate == 0.0f)
            EXPECT_EQ(rig.camera->transform()->rotation(), start) << "no rate, no turning";
        else
            EXPECT_GT(facing, 0.999f) << "looks at the point";
    }
}
