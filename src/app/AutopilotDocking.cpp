// The end point's open sides, found from the clearance grid: a side is open when a hull can run straight in
// from a lead off it to the box's centre without coming nearer to anything than it must.
#include "app/AutopilotDocking.h"

#include <algorithm>

using eng::Vec2;

namespace autopilot {

namespace {
constexpr float cBeyond = 20.0f; // m looked past the centre
}

std::vector<Approach> OpenSides(const Grid& inGrid, const Station& inStation, float inHard, float inLead)
{
    const Vec2 f = inStation.forward;
    const Vec2 across(f.y, -f.x);
    struct Side {
        Vec2 out; // from the centre out through the side
        float extent;
        bool along;
    };
    const Side sides[] = {{-f, inStation.half.y, true}, {f, inStation.half.y, true}, {-across, inStation.half.x, false},
        {across, inStation.half.x, false}};
    std::vector<Approach> open;
    for (const Side& s : sides) {
        Approach a;
        a.dir = -s.out;
        a.end = inStation.center;
        a.entry = inStation.center + s.out * s.extent;
        a.outer = inStation.center + s.out * (s.extent + inLead);
        a.along = s.along;
        if (inGrid.AlongSegment(a.end, a.outer) < inHard)
            continue;
        // Water past the centre: where a boat that runs on a little would go.
        float beyond = 0.0f;
        while (beyond < cBeyond && inGrid.At(a.end + a.dir * (beyond + inGrid.Cell())) >= inHard)
            beyond += inGrid.Cell();
        a.beyond = beyond;
        open.push_back(a);
    }
    std::stable_sort(open.begin(), open.end(), [](const Approach& inA, const Approach& inB) {
        if (inA.along != inB.along)
            return inA.along;
        return inA.beyond > inB.beyond;
    });
    return open;
}

} // namespace autopilot
