// The autopilot's map of the water and its way across it: every solid thing as seen from above, a grid of
// how far each point lies from the nearest of them, the shortest way over that grid that keeps the hull
// clear (wide water preferred), straightened where the straight line is no closer to anything, and a way
// over it that a boat can steer from where it points.
#pragma once

#include "platform/engine/Math.h"

#include <vector>

namespace autopilot {

// A solid thing as seen from above: a circle (radius > 0) or a box (halfSize along axis and across it).
struct Obstacle {
    eng::Vec2 center{0.0f};
    float radius = 0.0f;
    eng::Vec2 halfSize{0.0f};
    eng::Vec2 axis{1.0f, 0.0f}; // the box's own x in the world, unit length
};

bool Contains(const Obstacle& inOb, eng::Vec2 inP);
// Distance from inP to the obstacle's edge; negative inside.
float Distance(const Obstacle& inOb, eng::Vec2 inP);

// How far a hull keeps off things: never nearer than hard (its half beam and a margin), and it pays for
// coming nearer than soft.
struct Clearance {
    float hard = 3.0f;
    float soft = 12.0f;
};

class Grid {
public:
    // Covers inLo..inHi (grown to whole cells); everything in inObstacles counts, wherever it lies.
    Grid(const std::vector<Obstacle>& inObstacles, eng::Vec2 inLo, eng::Vec2 inHi, float inCell);
    // Metres to the nearest obstacle at the cell holding inP (measured at the cell's centre), capped at
    // cFar; 0 outside the grid.
    float At(eng::Vec2 inP) const;
    // The least clearance along the segment, sampled at half cells.
    float AlongSegment(eng::Vec2 inA, eng::Vec2 inB) const;
    float Cell() const { return mCell; }
    eng::Vec2 Lo() const { return mLo; }
    int Width() const { return mW; }
    bool Inside(eng::Vec2 inP) const;
    static constexpr float cFar = 40.0f;

private:
    friend class Field;
    int Index(int inX, int inY) const { return inY * mW + inX; }
    eng::Vec2 CentreOf(int inX, int inY) const;

    eng::Vec2 mLo{0.0f};
    float mCell = 2.0f;
    int mW = 0, mH = 0;
    std::vector<float> mClear;
};

// Circles the way would rather not cross (fishing spots not aimed at): crossing one costs as much as
// going inPenalty metres further.
struct Avoid {
    eng::Vec2 center{0.0f};
    float radius = 0.0f;
};

// How a boat steers, for a way it can follow: no bend tighter than its circle, and from rest a run before
// the wheel bites.
struct Steering {
    float turnRadius = 24.0f; // m, the tightest circle the way may bend on
    float runOn = 0.0f; // m from the start with no more than half of that bend
    float goalRadius = 3.0f; // m: near enough the goal to go straight for it
    bool lineUp = false; // the way must reach the goal heading goalHeading
    float goalHeading = 0.0f; // degrees, clockwise from +y
    float headingTolerance = 8.0f; // degrees either side of it
    int budget = 80000; // states looked at, at the most
};

// The cost of the way to one goal from every cell (Dijkstra from the goal), and the way itself from anywhere.
// A cell nearer to something than the hard clearance is reached only on the way out of it (its
// clearance rising all the way) or close to the goal, never inside anything.
class Field {
public:
    Field(const Grid& inGrid, eng::Vec2 inGoal, const Clearance& inClear, const std::vector<Avoid>& inAvoid = {},
        float inPenalty = 60.0f);
    // Metres of way (and what nearness costs) from inP to the goal; cNone when it cannot be reached.
    float CostAt(eng::Vec2 inP) const;
    // The way from inP: its turning points, inP first and the goal last; empty when there is none.
    std::vector<eng::Vec2> WayFrom(eng::Vec2 inP) const;
    // Where the way from inP heads, over its first inAhead metres; zero when there is none.
    eng::Vec2 HeadingFrom(eng::Vec2 inP, float inAhead) const;
    // A way from inP heading inHeading (degrees, clockwise from +y) that bends no tighter than the boat can
    // turn, to within the goal radius of the goal and then the goal: points every few metres, inP first and
    // the goal last. The cost to go (CostAt) guides the search. Empty when none was found within the budget.
    std::vector<eng::Vec2> CourseFrom(eng::Vec2 inP, float inHeading, const Steering& inSteering) const;
    const std::vector<Avoid>& Avoided() const { return mAvoid; }
    float Penalty() const { return mPenalty; }
    static constexpr float cNone = 1e30f;

private:
    int CellOf(eng::Vec2 inP) const;
    // The rest of the way from a state straight to the goal, when it is short and open: a single arc (any
    // heading at the goal) or the shortest turn, straight and turn that arrives lined up.
    bool Finish(eng::Vec2 inP, float inHeading, const Steering& inSteering, std::vector<eng::Vec2>& outRest) const;
    // Whether a point of a way with this clearance may be entered from one with inClearBefore.
    bool Passable(eng::Vec2 inP, float inClear, float inClearBefore) const;
    // Whether every point of inPoints (a metre apart, from inFrom on) keeps to the clearance rules.
    bool Open(eng::Vec2 inFrom, const std::vector<eng::Vec2>& inPoints) const;
    // What nearness to things and the circles to avoid add to a metre of way at inP.
    float Factor(eng::Vec2 inP, float inClear) const;
    float StepCost(int inFrom, int inTo, float inLength) const;

    const Grid& mGrid;
    eng::Vec2 mGoal{0.0f};
    Clearance mClear;
    std::vector<Avoid> mAvoid;
    float mPenalty;
    std::vector<float> mCost;
    std::vector<int> mNext; // the next cell toward the goal
};

// The way from inFrom to inTo: its turning points, inFrom first and inTo last; empty when there is none.
std::vector<eng::Vec2> Plan(const Grid& inGrid, eng::Vec2 inFrom, eng::Vec2 inTo, const Clearance& inClear,
    const std::vector<Avoid>& inAvoid = {}, float inPenalty = 60.0f);

// Which spot to make for next: the first of the shortest round from inFrom through every one of inSpots (the
// first 16 of them at the most) and on to inEnd, by straight lines, the first leg costing inTurnCost metres a
// degree it turns away from inHeading (degrees, clockwise from +y) as well, and three quarters of a circle of
// inTurnRadius more when no arc of that circle reaches it (behind the boat, or close beside it). -1 when
// inSpots is empty.
int NextSpot(eng::Vec2 inFrom, float inHeading, const std::vector<eng::Vec2>& inSpots, eng::Vec2 inEnd, float inTurnCost,
    float inTurnRadius);

float PathLength(const std::vector<eng::Vec2>& inPath);
// Distance from inP to the nearest point of the path.
float DistanceToPath(const std::vector<eng::Vec2>& inPath, eng::Vec2 inP);

} // namespace autopilot
