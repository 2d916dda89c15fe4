// Coming in to the end point: which of its sides a hull can run in from (the pier beside it, the rocks or
// walls round it close the others), and the straight run-in from each.
#pragma once

#include "app/AutopilotPlanner.h"

#include <vector>

namespace autopilot {

// The end point's box as seen from above.
struct Station {
    eng::Vec2 center{0.0f};
    eng::Vec2 forward{0.0f, 1.0f}; // along its length, unit
    eng::Vec2 half{0.0f}; // half width (across), half length (along)
};

// A straight run-in: from outer (lined up, a lead off the box) through entry (the box's edge) to end (its
// centre), travelling along dir.
struct Approach {
    eng::Vec2 outer{0.0f}, entry{0.0f}, end{0.0f};
    eng::Vec2 dir{0.0f, 1.0f};
    bool along = true; // along the box's length (room to stop in it) rather than across
    float beyond = 0.0f; // metres of water past the centre before anything, at most cBeyond
};

// The sides open to a hull that keeps inHard off things all the way in, with a straight lead of inLead
// before the box: along the box's length first, then across; none when every side is shut.
std::vector<Approach> OpenSides(const Grid& inGrid, const Station& inStation, float inHard, float inLead);

} // namespace autopilot
