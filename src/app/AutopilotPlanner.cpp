// The clearance grid and the search over it (Dijkstra from the goal with a cost that grows near things), the
// search's zigzag of cells straightened into a few turning points; the search for a way a boat can steer
// (states of place and heading, steps on arcs no tighter than its circle, guided by the cost to go); and the
// order of the spots.
#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

using eng::Vec2;

namespace autopilot {

namespace {
constexpr float cNearCost = 3.0f; // extra cost per metre at the hard clearance, falling to 0 at the soft
constexpr float cTightCost = 25.0f; // per metre nearer than the hard clearance, where that is allowed at all
constexpr float cStraightTolerance = 0.25f; // of a cell: what a straightened leg may come nearer than the cells did
} // namespace

float Distance(const Obstacle& inOb, Vec2 inP)
{
    if (inOb.radius > 0.0f)
        return glm::length(inP - inOb.center) - inOb.radius;
    const Vec2 rel = inP - inOb.center;
    const Vec2 local(glm::dot(rel, inOb.axis), inOb.axis.x * rel.y - inOb.axis.y * rel.x);
    const Vec2 d = glm::abs(local) - inOb.halfSize;
    const Vec2 out = glm::max(d, Vec2(0.0f));
    return glm::length(out) + std::min(std::max(d.x, d.y), 0.0f);
}

bool Contains(const Obstacle& inOb, Vec2 inP) { return Distance(inOb, inP) < 0.0f; }

Grid::Grid(const std::vector<Obstacle>& inObstacles, Vec2 inLo, Vec2 inHi, float inCell)
    : mLo(inLo)
    , mCell(std::max(inCell, 0.25f))
{
    mW = std::max(1, int(std::ceil((inHi.x - inLo.x) / mCell)));
    mH = std::max(1, int(std::ceil((inHi.y - inLo.y) / mCell)));
    mClear.assign(size_t(mW) * size_t(mH), cFar);
    for (const Obstacle& ob : inObstacles) {
        const float reach = (ob.radius > 0.0f ? ob.radius : glm::length(ob.halfSize)) + cFar;
        const int x0 = std::max(0, int(std::floor((ob.center.x - reach - mLo.x) / mCell)));
        const int x1 = std::min(mW - 1, int(std::floor((ob.center.x + reach - mLo.x) / mCell)));
        const int y0 = std::max(0, int(std::floor((ob.center.y - reach - mLo.y) / mCell)));
        const int y1 = std::min(mH - 1, int(std::floor((ob.center.y + reach - mLo.y) / mCell)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& c = mClear[size_t(Index(x, y))];
                c = std::min(c, std::max(0.0f, Distance(ob, CentreOf(x, y))));
            }
    }
}

Vec2 Grid::CentreOf(int inX, int inY) const { return mLo + (Vec2(float(inX), float(inY)) + 0.5f) * mCell; }

bool Grid::Inside(Vec2 inP) const
{
    const Vec2 c = (inP - mLo) / mCell;
    return c.x >= 0.0f && c.y >= 0.0f && c.x < float(mW) && c.y < float(mH);
}

float Grid::At(Vec2 inP) const
{
    if (!Inside(inP))
        return 0.0f;
    const Vec2 c = (inP - mLo) / mCell;
    return mClear[size_t(Index(int(c.x), int(c.y)))];
}

float Grid::AlongSegment(Vec2 inA, Vec2 inB) const
{
    const float len = glm::length(inB - inA);
    const int steps = std::max(1, int(std::ceil(len / (0.5f * mCell))));
    float least = cFar;
    for (int i = 0; i <= steps; ++i)
        least = std::min(least, At(inA + (inB - inA) * (float(i) / float(steps))));
    return least;
}

namespace {
constexpr int cDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int cDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
} // namespace

Field::Field(const Grid& inGrid, Vec2 inGoal, const Clearance& inClear, const std::vector<Avoid>& inAvoid, float inPenalty)
    : mGrid(inGrid)
    , mGoal(inGoal)
    , mClear(inClear)
    , mAvoid(inAvoid)
    , mPenalty(inPenalty)
{
    const size_t n = mGrid.mClear.size();
    mCost.assign(n, cNone);
    mNext.assign(n, -1);
    if (!mGrid.Inside(inGoal))
        return;
    const int goal = CellOf(inGoal);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::vector<char> done(n, 0);
    mCost[size_t(goal)] = 0.0f;
    open.push({0.0f, goal});
    while (!open.empty()) {
        const int at = open.top().second;
        open.pop();
        if (done[size_t(at)])
            continue;
        done[size_t(at)] = 1;
        const int x = at % mGrid.mW, y = at / mGrid.mW;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + cDx[k], ny = y + cDy[k];
            if (nx < 0 || ny < 0 || nx >= mGrid.mW || ny >= mGrid.mH)
                continue;
            const int next = mGrid.Index(nx, ny);
            if (done[size_t(next)])
                continue;
            // The boat goes from next to at.
            const float step = StepCost(next, at, (k < 4 ? 1.0f : 1.41421f) * mGrid.mCell);
            if (step < 0.0f)
                continue;
            if (const float c = mCost[size_t(at)] + step; c < mCost[size_t(next)]) {
                mCost[size_t(next)] = c;
                mNext[size_t(next)] = at;
                open.push({c, next});
            }
        }
    }
}

int Field::CellOf(Vec2 inP) const
{
    const Vec2 c = (inP - mGrid.mLo) / mGrid.mCell;
    return mGrid.Index(std::clamp(int(c.x), 0, mGrid.mW - 1), std::clamp(int(c.y), 0, mGrid.mH - 1));
}

// Metres of way a step from one cell into the next is worth; negative: no way.
float Field::StepCost(int inFrom, int inTo, float inLength) const
{
    const float c = mGrid.mClear[size_t(inTo)];
    const Vec2 p = mGrid.CentreOf(inTo % mGrid.mW, inTo / mGrid.mW);
    if (c < mClear.hard) {
        // Too near anything: only getting away from it, or close to the goal; never inside.
        const bool nearGoal = glm::length(p - mGoal) < mClear.hard + 2.0f * mGrid.mCell;
        if (c <= 0.0f || (!nearGoal && c < mGrid.mClear[size_t(inFrom)]))
            return -1.0f;
    }
    return inLength * Factor(p, c);
}

float Field::Factor(Vec2 inP, float inClear) const
{
    float factor = 1.0f;
    if (inClear < mClear.hard)
        factor += cTightCost;
    else if (inClear < mClear.soft) {
        const float s = (mClear.soft - inClear) / std::max(mClear.soft - mClear.hard, 1e-3f);
        factor += cNearCost * s * s;
    }
    for (const Avoid& a : mAvoid)
        if (glm::length(inP - a.center) < a.radius)
            factor += mPenalty / std::max(2.0f * a.radius, 1.0f);
    return factor;
}

namespace {
constexpr float cRad = 57.29578f; // degrees in a radian
Vec2 Forward(float inHeadingRad) { return Vec2(std::sin(inHeadingRad), std::cos(inHeadingRad)); }
Vec2 RightOf(Vec2 inD) { return Vec2(inD.y, -inD.x); }

// Points a metre apart along an arc from inP heading inHeading (radians), turning inSide (+1 right, -1
// left, 0 straight on) on a circle of inRadius for inLength metres; the heading at its end in outHeading.
void AlongArc(
    Vec2 inP, float inHeading, int inSide, float inRadius, float inLength, std::vector<Vec2>& ioPoints, float& outHeading)
{
    const int steps = std::max(1, int(std::ceil(inLength)));
    const Vec2 centre = inP + RightOf(Forward(inHeading)) * (float(inSide) * inRadius);
    for (int i = 1; i <= steps; ++i) {
        const float s = inLength * float(i) / float(steps);
        if (inSide == 0)
            ioPoints.push_back(inP + Forward(inHeading) * s);
        else
            ioPoints.push_back(centre - RightOf(Forward(inHeading + float(inSide) * s / inRadius)) * (float(inSide) * inRadius));
    }
    outHeading = inHeading + (inSide == 0 ? 0.0f : float(inSide) * inLength / inRadius);
}

// Radians turned from inFrom to inTo turning to inSide, in [0, 2 pi).
float Turned(float inFrom, float inTo, int inSide)
{
    const float a = std::fmod(float(inSide) * (inTo - inFrom), 6.2831853f);
    return a < 0.0f ? a + 6.2831853f : a;
}
} // namespace

bool Field::Passable(Vec2 inP, float inClear, float inClearBefore) const
{
    // Nearer than the hard clearance only on the way out of it, or close to the goal; never inside.
    return inClear > 0.0f
        && (inClear >= mClear.hard || inClear >= inClearBefore || glm::length(inP - mGoal) <= mClear.hard + 2.0f * mGrid.mCell);
}

bool Field::Open(Vec2 inFrom, const std::vector<Vec2>& inPoints) const
{
    float clearBefore = mGrid.At(inFrom);
    for (Vec2 q : inPoints) {
        const float c = mGrid.At(q);
        if (!Passable(q, c, clearBefore))
            return false;
        clearBefore = c;
    }
    return true;
}

bool Field::Finish(Vec2 inP, float inHeading, const Steering& inSteering, std::vector<Vec2>& outRest) const
{
    constexpr float cReach = 80.0f; // m: farther goals are left to the search
    const Vec2 to = mGoal - inP;
    const float d = glm::length(to);
    if (d > cReach || d < 1e-3f)
        return false;
    const float h = inHeading / cRad;
    const float R = inSteering.turnRadius;
    std::vector<Vec2> points;
    float end = 0.0f;
    if (!inSteering.lineUp) {
        // The circle through inP and the goal tangent to the heading.
        const Vec2 f = Forward(h), right = RightOf(f);
        const float along = glm::dot(to, f), across = glm::dot(to, right);
        if (along <= 0.0f)
            return false;
        const float curvature = 2.0f * across / (d * d);
        if (std::fabs(curvature) * R > 1.0f)
            return false;
        if (std::fabs(curvature) < 1e-5f)
            AlongArc(inP, h, 0, R, d, points, end);
        else
            AlongArc(inP, h, curvature > 0.0f ? 1 : -1, 1.0f / std::fabs(curvature),
                2.0f * std::atan2(std::fabs(across), along) / std::fabs(curvature), points, end);
    } else {
        // Turn, straight on, turn: the shortest of the four that arrives on the goal heading.
        const float g = inSteering.goalHeading / cRad;
        float bestLength = 1e30f;
        for (int s1 : {1, -1})
            for (int s2 : {1, -1}) {
                const Vec2 c0 = inP + RightOf(Forward(h)) * (float(s1) * R);
                const Vec2 c1 = mGoal + RightOf(Forward(g)) * (float(s2) * R);
                const Vec2 v = c1 - c0;
                const float D = glm::length(v);
                Vec2 dir;
                float straight;
                if (s1 == s2) {
                    if (D < 1e-4f)
                        continue;
                    dir = v / D;
                    straight = D;
                } else {
                    if (D < 2.0f * R)
                        continue;
                    straight = std::sqrt(D * D - 4.0f * R * R);
                    const float cb = straight / D, sb = -2.0f * float(s1) * R / D;
                    dir = (v * cb - RightOf(v) * sb) / D;
                }
                const float phi = std::atan2(dir.x, dir.y);
                const float a1 = Turned(h, phi, s1) * R, a2 = Turned(phi, g, s2) * R;
                const float length = a1 + straight + a2;
                if (length >= bestLength || length > 2.0f * cReach)
                    continue;
                std::vector<Vec2> pts;
                float hh = h;
                AlongArc(inP, hh, s1, R, a1, pts, hh);
                AlongArc(pts.empty() ? inP : pts.back(), hh, 0, R, straight, pts, hh);
                AlongArc(pts.back(), hh, s2, R, a2, pts, hh);
                if (glm::length(pts.back() - mGoal) > 1.0f || !Open(inP, pts))
                    continue;
                bestLength = length;
                points = std::move(pts);
            }
        if (points.empty())
            return false;
    }
    if (!Open(inP, points))
        return false;
    // Every few metres of it for the way.
    outRest.clear();
    for (size_t i = 3; i + 1 < points.size(); i += 4)
        outRest.push_back(points[i]);
    return true;
}

std::vector<Vec2> Field::CourseFrom(Vec2 inP, float inHeading, const Steering& inSteering) const
{
    constexpr int cHeadings = 36; // the headings told apart, 10 degrees each
    // Each step long enough that a full bend turns the heading past its tenth of a circle's bin, or steps
    // that bend and steps that do not would end as the same state.
    const float cStepLength = std::clamp(0.2f * inSteering.turnRadius, 4.0f, 12.0f);
    const int cSamples = int(std::ceil(cStepLength)); // checked along each step, a metre apart
    constexpr float cBendCost = 0.6f; // m of way a step at full bend is worth: straight water is preferred
    if (CostAt(inP) >= cNone || inSteering.turnRadius <= 0.0f)
        return {};
    struct Bend {
        float curvature; // 1/m, + to the right
        float cost;
        bool hard; // not while the boat is still gathering way
    };
    std::vector<Bend> bends;
    for (float share : {0.0f, -0.5f, 0.5f, -1.0f, 1.0f})
        bends.push_back({share / inSteering.turnRadius, cBendCost * std::fabs(share), std::fabs(share) > 0.5f});
    struct Node {
        Vec2 p;
        float heading; // degrees
        float cost;
        float run; // m from the start
        int parent;
    };
    std::vector<Node> nodes{{inP, inHeading, 0.0f, 0.0f, -1}};
    auto keyOf = [&](const Node& inN) {
        const int bin = int(std::floor(std::remainder(inN.heading, 360.0f) / (360.0f / cHeadings) + cHeadings)) % cHeadings;
        return long(CellOf(inN.p)) * cHeadings + bin;
    };
    std::unordered_map<long, float> best;
    best[keyOf(nodes[0])] = 0.0f;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({CostAt(inP), 0});
    for (int looked = 0; !open.empty() && looked < inSteering.budget; ++looked) {
        const int at = open.top().second;
        open.pop();
        const Node n = nodes[size_t(at)];
        if (n.cost > best[keyOf(n)] + 1e-4f)
            continue;
        // Near enough, or the goal on a single arc from here no tighter than the boat turns: done.
        std::vector<Vec2> arc;
        const bool lined = !inSteering.lineUp
            || std::fabs(std::remainder(n.heading - inSteering.goalHeading, 360.0f)) <= inSteering.headingTolerance;
        if ((glm::length(n.p - mGoal) <= inSteering.goalRadius && lined) || Finish(n.p, n.heading, inSteering, arc)) {
            std::vector<Vec2> way;
            for (int i = at; i >= 0; i = nodes[size_t(i)].parent)
                way.push_back(nodes[size_t(i)].p);
            std::reverse(way.begin(), way.end());
            way.insert(way.end(), arc.begin(), arc.end());
            // A state near enough may lie past the goal: the way ends where the goal is still ahead, or its
            // last leg would turn back on itself.
            while (way.size() >= 2 && glm::dot(mGoal - way.back(), way.back() - way[way.size() - 2]) <= 0.0f)
                way.pop_back();
            if (glm::length(way.back() - mGoal) > 0.1f)
                way.push_back(mGoal);
            else
                way.back() = mGoal;
            return way;
        }
        for (const Bend& bend : bends) {
            if (n.run < inSteering.runOn && bend.hard)
                continue;
            const float turn = bend.curvature * cStepLength * cRad / float(cSamples); // per sample
            Vec2 p = n.p;
            float heading = n.heading, cost = n.cost + bend.cost;
            float clearBefore = mGrid.At(p);
            bool passable = true;
            for (int k = 0; k < cSamples && passable; ++k) {
                p += Forward((heading + 0.5f * turn) / cRad) * (cStepLength / float(cSamples)); // each sample's chord
                heading += turn;
                const float c = mGrid.At(p);
                passable = Passable(p, c, clearBefore);
                clearBefore = c;
                cost += Factor(p, c) * (cStepLength / float(cSamples));
            }
            if (!passable || !mGrid.Inside(p))
                continue;
            const float toGo = CostAt(p);
            if (toGo >= cNone)
                continue;
            Node next{p, heading, cost, n.run + cStepLength, at};
            const long key = keyOf(next);
            if (auto it = best.find(key); it != best.end() && it->second <= cost)
                continue;
            best[key] = cost;
            nodes.push_back(next);
            open.push({cost + toGo, int(nodes.size() - 1)});
        }
    }
    return {};
}

float Field::CostAt(Vec2 inP) const
{
    if (!mGrid.Inside(inP))
        return cNone;
    const float c = mCost[size_t(CellOf(inP))];
    return c >= cNone ? cNone : c + glm::length(inP - mGrid.CentreOf(CellOf(inP) % mGrid.mW, CellOf(inP) / mGrid.mW));
}

Vec2 Field::HeadingFrom(Vec2 inP, float inAhead) const
{
    if (CostAt(inP) >= cNone)
        return Vec2(0.0f);
    int c = CellOf(inP);
    for (float gone = 0.0f; gone < inAhead && mNext[size_t(c)] >= 0; gone += mGrid.mCell)
        c = mNext[size_t(c)];
    const Vec2 to = (mNext[size_t(CellOf(inP))] < 0 ? mGoal : mGrid.CentreOf(c % mGrid.mW, c / mGrid.mW)) - inP;
    return glm::length(to) > 1e-3f ? glm::normalize(to) : Vec2(0.0f);
}

std::vector<Vec2> Field::WayFrom(Vec2 inP) const
{
    if (CostAt(inP) >= cNone)
        return {};
    std::vector<int> cells;
    for (int c = CellOf(inP); c >= 0 && cells.size() <= mCost.size(); c = mNext[size_t(c)])
        cells.push_back(c);
    auto centre = [&](int inCell) { return mGrid.CentreOf(inCell % mGrid.mW, inCell / mGrid.mW); };
    auto clearAt = [&](int inCell) { return mGrid.mClear[size_t(inCell)]; };
    // Every few cells and every change of direction: the points the straightening picks from.
    std::vector<Vec2> raw{inP};
    std::vector<float> rawClear{std::min(mGrid.At(inP), clearAt(cells.front()))};
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
        const int dPrev = cells[i] - cells[i - 1], dNext = cells[i + 1] - cells[i];
        rawClear.back() = std::min(rawClear.back(), clearAt(cells[i]));
        if (dPrev != dNext || i % 4 == 0) {
            raw.push_back(centre(cells[i]));
            rawClear.push_back(clearAt(cells[i]));
        }
    }
    rawClear.back() = std::min(rawClear.back(), clearAt(cells.back()));
    raw.push_back(mGoal);
    rawClear.push_back(std::min(mGrid.At(mGoal), clearAt(cells.back())));

    // Straighten: from each point on, the farthest point whose straight leg comes no nearer to anything
    // than the cells between did (wide water stays wide), and crosses no circle to avoid they kept out of.
    std::vector<Vec2> path{raw.front()};
    const float tolerance = cStraightTolerance * mGrid.Cell();
    auto crossesAvoided = [&](size_t inI, size_t inJ) {
        for (const Avoid& a : mAvoid)
            if (DistanceToPath({raw[inI], raw[inJ]}, a.center) < a.radius
                && std::none_of(raw.begin() + long(inI), raw.begin() + long(inJ) + 1,
                    [&](Vec2 inQ) { return glm::length(inQ - a.center) < a.radius; }))
                return true;
        return false;
    };
    for (size_t i = 0; i + 1 < raw.size();) {
        size_t next = i + 1;
        for (size_t j = raw.size() - 1; j > i + 1; --j) {
            float least = mClear.soft;
            for (size_t k = i; k <= j; ++k)
                least = std::min(least, rawClear[k]);
            if (mGrid.AlongSegment(raw[i], raw[j]) >= least - tolerance && !crossesAvoided(i, j)) {
                next = j;
                break;
            }
        }
        path.push_back(raw[next]);
        i = next;
    }
    return path;
}

std::vector<Vec2> Plan(
    const Grid& inGrid, Vec2 inFrom, Vec2 inTo, const Clearance& inClear, const std::vector<Avoid>& inAvoid, float inPenalty)
{
    if (!inGrid.Inside(inFrom))
        return {};
    return Field(inGrid, inTo, inClear, inAvoid, inPenalty).WayFrom(inFrom);
}

int NextSpot(Vec2 inFrom, float inHeading, const std::vector<Vec2>& inSpots, Vec2 inEnd, float inTurnCost, float inTurnRadius)
{
    constexpr size_t cMost = 16; // spots planned over at the most; the rest wait for the next choice
    const size_t n = std::min(inSpots.size(), cMost);
    if (n == 0)
        return -1;
    // rest[mask * n + j]: the shortest way from spot j through every spot in mask (j not in it) to inEnd.
    const size_t masks = size_t(1) << n;
    std::vector<float> rest(masks * n, 1e30f);
    for (size_t j = 0; j < n; ++j)
        rest[j] = glm::length(inEnd - inSpots[j]);
    for (size_t mask = 1; mask < masks; ++mask)
        for (size_t j = 0; j < n; ++j) {
            if (mask & (size_t(1) << j))
                continue;
            float best = 1e30f;
            for (size_t k = 0; k < n; ++k)
                if (mask & (size_t(1) << k))
                    best = std::min(best, glm::length(inSpots[k] - inSpots[j]) + rest[(mask & ~(size_t(1) << k)) * n + k]);
            rest[mask * n + j] = best;
        }
    int best = -1;
    float bestCost = 1e30f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 to = inSpots[i] - inFrom;
        const float off = std::fabs(std::remainder(std::atan2(to.x, to.y) * cRad - inHeading, 360.0f));
        float cost = glm::length(to) + inTurnCost * off + rest[((masks - 1) & ~(size_t(1) << i)) * n + i];
        // A spot behind the boat, or off to the side nearer than an arc of its circle would reach, takes a
        // loop to come round to: about three quarters of the circle more.
        const float h = inHeading / cRad;
        const float across = std::fabs(glm::dot(to, RightOf(Forward(h))));
        if (glm::dot(to, Forward(h)) <= 0.0f || 2.0f * across * inTurnRadius > glm::dot(to, to))
            cost += 1.5f * 3.14159265f * inTurnRadius;
        if (cost < bestCost) {
            bestCost = cost;
            best = int(i);
        }
    }
    return best;
}

float PathLength(const std::vector<Vec2>& inPath)
{
    float len = 0.0f;
    for (size_t i = 0; i + 1 < inPath.size(); ++i)
        len += glm::length(inPath[i + 1] - inPath[i]);
    return len;
}

float DistanceToPath(const std::vector<Vec2>& inPath, Vec2 inP)
{
    if (inPath.empty())
        return 1e30f;
    float best = glm::length(inP - inPath.front());
    for (size_t i = 0; i + 1 < inPath.size(); ++i) {
        const Vec2 d = inPath[i + 1] - inPath[i];
        const float t = std::clamp(glm::dot(inP - inPath[i], d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(inP - (inPath[i] + d * t)));
    }
    return best;
}

} // namespace autopilot
