// The clearance grid and the search over it (A* with a cost that grows near things), then the search's
// zigzag of cells straightened into a few turning points.
#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>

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
    float factor = 1.0f;
    if (c < mClear.hard) {
        // Too near anything: only getting away from it, or close to the goal; never inside.
        const bool nearGoal = glm::length(p - mGoal) < mClear.hard + 2.0f * mGrid.mCell;
        if (c <= 0.0f || (!nearGoal && c < mGrid.mClear[size_t(inFrom)]))
            return -1.0f;
        factor += cTightCost;
    } else if (c < mClear.soft) {
        const float s = (mClear.soft - c) / std::max(mClear.soft - mClear.hard, 1e-3f);
        factor += cNearCost * s * s;
    }
    float extra = 0.0f;
    for (const Avoid& a : mAvoid)
        if (glm::length(p - a.center) < a.radius)
            extra += inLength * mPenalty / std::max(2.0f * a.radius, 1.0f);
    return inLength * factor + extra;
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
