// Ways a boat can steer: from where it points, bending no tighter than its circle, round what is in the way.
#include "app/AutopilotPlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using autopilot::Obstacle;
using eng::Vec2;

// Whether any leg of a way turns back on the one before it.
bool TurnsBack(const std::vector<Vec2>& inWay)
{
    for (size_t i = 0; i + 2 < inWay.size(); ++i)
        if (glm::dot(inWay[i + 1] - inWay[i], inWay[i + 2] - inWay[i + 1]) <= 0.0f)
            return true;
    return false;
}

// The tightest bend of a way: the radius of the circle through each three points in a row.
float TightestBend(const std::vector<Vec2>& inWay)
{
    float least = 1e9f;
    for (size_t i = 0; i + 2 < inWay.size(); ++i) {
        const Vec2 a = inWay[i], b = inWay[i + 1], c = inWay[i + 2];
        const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        if (cross < 1e-4f)
            continue;
        least = std::min(least, glm::length(b - a) * glm::length(c - b) * glm::length(c - a) / (2.0f * cross));
    }
    return least;
}

TEST(AutopilotCourse, BendsNoTighterThanTheBoatTurnsAndKeepsClear)
{
    struct Case {
        const char* name;
        float heading; // the boat's, at the origin
        Vec2 goal;
        std::vector<Obstacle> obstacles;
    };
    Obstacle wall;
    wall.center = Vec2(0.0f, 30.0f);
    wall.halfSize = Vec2(20.0f, 1.0f);
    Obstacle rock;
    rock.center = Vec2(0.0f, 25.0f);
    rock.radius = 5.0f;
    const Case cases[] = {
        {"straight ahead", 0.0f, Vec2(0.0f, 60.0f), {}},
        {"behind", 0.0f, Vec2(0.0f, -40.0f), {}},
        {"beside, inside the circle", 0.0f, Vec2(15.0f, 5.0f), {}},
        {"beside on the left, nearer than the circle", 0.0f, Vec2(-16.5f, 17.0f), {}},
        {"a rock in the way", 0.0f, Vec2(0.0f, 60.0f), {rock}},
        {"behind a wall", 0.0f, Vec2(0.0f, 60.0f), {wall}},
    };
    const autopilot::Clearance clearance{3.0f, 12.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const autopilot::Grid grid(c.obstacles, Vec2(-150.0f), Vec2(150.0f), 2.0f);
        const autopilot::Field field(grid, c.goal, clearance);
        autopilot::Steering steering;
        steering.turnRadius = 20.0f;
        steering.goalRadius = 4.0f;
        const std::vector<Vec2> way = field.CourseFrom(Vec2(0.0f), c.heading, steering);
        ASSERT_GE(way.size(), 2u);
        EXPECT_EQ(way.front(), Vec2(0.0f));
        EXPECT_EQ(way.back(), c.goal);
        // Every step but the last, straight for the goal, keeps to the circle (a little under it from the
        // steps' rounding) and clear of everything by the hard clearance.
        std::vector<Vec2> bends(way.begin(), way.end() - 1);
        EXPECT_GT(TightestBend(bends), 0.9f * steering.turnRadius);
        EXPECT_FALSE(TurnsBack(way));
        for (size_t i = 0; i + 1 < way.size(); ++i)
            EXPECT_GE(grid.AlongSegment(way[i], way[i + 1]), clearance.hard - 2.0f) << "leg " << i;
    }
}

// Arriving lined up for a run-in: the last step of the way points along the heading asked for.
TEST(AutopilotCourse, ArrivesLinedUpWhenAskedTo)
{
    struct Case {
        const char* name;
        float heading; // the boat's, at the origin
        Vec2 goal;
        float arrive; // degrees, clockwise from +y
    };
    const Case cases[] = {
        {"ahead, across the way", 0.0f, Vec2(0.0f, 80.0f), 90.0f},
        {"beside, the other way", 0.0f, Vec2(40.0f, 0.0f), 180.0f},
        {"behind, the same way", 0.0f, Vec2(0.0f, -60.0f), 0.0f},
    };
    const autopilot::Clearance clearance{3.0f, 12.0f};
    const autopilot::Grid grid({}, Vec2(-150.0f), Vec2(150.0f), 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const autopilot::Field field(grid, c.goal, clearance);
        autopilot::Steering steering;
        steering.turnRadius = 20.0f;
        steering.lineUp = true;
        steering.goalHeading = c.arrive;
        const std::vector<Vec2> way = field.CourseFrom(Vec2(0.0f), c.heading, steering);
        ASSERT_GE(way.size(), 3u);
        EXPECT_EQ(way.back(), c.goal);
        const Vec2 last = way.back() - way[way.size() - 2];
        const float heading = std::atan2(last.x, last.y) * 57.29578f;
        EXPECT_LT(std::fabs(std::remainder(heading - c.arrive, 360.0f)), steering.headingTolerance + 5.0f);
        EXPECT_GT(TightestBend(way), 0.9f * steering.turnRadius);
        EXPECT_FALSE(TurnsBack(way));
    }
}

// The next spot is the first of the shortest round through all of them that ends at the end point: where
// the end point lies back beside the start, the spot nearest the start waits for the way home, and one
// close beside the boat waits for a way back to it that is not a loop.
TEST(AutopilotNextSpot, TakesTheFirstOfTheShortestRoundToTheEndPoint)
{
    struct Case {
        const char* name;
        Vec2 from;
        float heading;
        std::vector<Vec2> spots;
        Vec2 end;
        int expected;
    };
    const Case cases[] = {
        {"spots in a row toward the end point", Vec2(0.0f), 0.0f, {{0, 90}, {0, 30}, {0, 60}}, Vec2(0, 120), 1},
        {"a round that comes back: the nearest spot is on the way home", Vec2(0.0f), 0.0f,
            {{20, 20}, {-40, 60}, {0, 120}, {40, 60}}, Vec2(10, 10), 1},
        {"the nearest lies beyond the end point", Vec2(0.0f), 0.0f, {{0, 110}, {0, 40}}, Vec2(0, 100), 1},
        {"the nearest lies close beside, nearer than the boat's circle: it waits", Vec2(0.0f), 0.0f, {{14, 10}, {20, 45}},
            Vec2(0, 120), 1},
        {"only one left", Vec2(5.0f, 5.0f), 90.0f, {{-50, 0}}, Vec2(0, 100), 0},
        {"none left", Vec2(0.0f), 0.0f, {}, Vec2(0, 100), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(autopilot::NextSpot(c.from, c.heading, c.spots, c.end, 0.5f, 20.0f), c.expected);
    }
}

} // namespace
