// The look-ahead's view of something the boat is already close to (left out by default, or counted once the
// path goes deeper into it), and of a boat gathering way from rest.
#include "app/AutopilotHandling.h"
#include "app/AutopilotPlanner.h"

#include <gtest/gtest.h>

namespace {

using autopilot::Obstacle;

// A long wall along the boat's course (heading 0 runs along +z), its near face inFace metres to starboard.
Obstacle WallTo(float inFace)
{
    Obstacle wall;
    wall.center = eng::Vec2(inFace + 0.5f, 0.0f);
    wall.halfSize = eng::Vec2(0.5f, 200.0f);
    return wall;
}

TEST(AutopilotClearFor, SomethingAlreadyCloseCountsOnlyWhenThePathGoesDeeper)
{
    constexpr float cHorizon = 5.0f;
    const autopilot::Handling handling;
    const autopilot::Hull hull{2.5f, 1.2f};
    const autopilot::Pose pose{eng::Vec2(0.0f), 0.0f, 8.0f, 0.0f};
    struct Case {
        const char* name;
        float face; // m from the boat's centre line to the wall
        float wheel; // + turns to starboard, into the wall
        float deeper;
        bool clear;
    };
    // The hull's half beam and the margin make 2.7 m: a face at 2.5 m is already within it.
    const Case cases[] = {
        {"close, into it, left out", 2.5f, 1.0f, -1.0f, true},
        {"close, into it, counted", 2.5f, 1.0f, 0.3f, false},
        {"close, straight along it", 2.5f, 0.0f, 0.3f, true},
        {"close, away from it", 2.5f, -1.0f, 0.3f, true},
        {"clear of it, into it", 5.0f, 1.0f, -1.0f, false},
        {"clear of it, into it, counted", 5.0f, 1.0f, 0.3f, false},
        {"clear of it, straight along it", 5.0f, 0.0f, 0.3f, true},
    };
    for (const Case& c : cases) {
        const float f = autopilot::ClearFor(
            handling, {WallTo(c.face)}, pose, c.wheel, 0.0f, cHorizon, hull, autopilot::cClearMargin, c.deeper);
        if (c.clear)
            EXPECT_GE(f, cHorizon) << c.name;
        else
            EXPECT_LT(f, cHorizon) << c.name;
    }
}

// A boat lying still a few metres short of a wall across its bow: under power it gathers way and meets the
// wall; with the throttle shut or astern it stays short of it.
TEST(AutopilotClearFor, ABoatAtRestUnderPowerGathersWay)
{
    constexpr float cHorizon = 5.0f;
    const autopilot::Handling handling;
    const autopilot::Hull hull{2.5f, 1.2f};
    const autopilot::Pose pose{eng::Vec2(0.0f), 0.0f, 0.0f, 0.0f};
    Obstacle wall;
    wall.center = eng::Vec2(0.0f, 9.0f);
    wall.halfSize = eng::Vec2(50.0f, 0.5f);
    const struct {
        float throttle;
        bool clear;
    } cases[] = {{1.0f, false}, {0.5f, false}, {0.0f, true}, {-1.0f, true}};
    for (const auto& c : cases) {
        const float f = autopilot::ClearFor(handling, {wall}, pose, 0.0f, c.throttle, cHorizon, hull, autopilot::cClearMargin);
        if (c.clear)
            EXPECT_GE(f, cHorizon) << "throttle " << c.throttle;
        else
            EXPECT_LT(f, cHorizon) << "throttle " << c.throttle;
    }
}

} // namespace
