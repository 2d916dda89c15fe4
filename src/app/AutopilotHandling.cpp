// The boat's handling as learned from its motion, and the path it takes a few seconds on.
#include "app/AutopilotHandling.h"

#include "app/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;

namespace autopilot {

namespace {
constexpr float cBinWidth = 2.0f; // m/s
constexpr float cPartLock = 0.3f; // share of the wheel's travel from which a turn tells the full lock's
constexpr float cSteadyTurn = 4.0f; // degrees/s^2: a rate of turn changing slower than this is steady
constexpr float cSteadySpeed = 0.4f; // m/s^2: likewise the speed
constexpr float cAverageOver = 1.0f; // s
constexpr float cSeenLock = 1.0f; // seconds at full lock in a speed band before what was seen there is trusted
constexpr float cTrust = 0.75f; // of the best rate seen, as the rate counted on
constexpr float cStep = 0.1f; // s, of the look ahead
constexpr float cCrawlAccel = 2.0f; // m/s^2 a boat at a crawl gathers under full power, about what they show
constexpr float cCrawl = 4.0f; // m/s up to which that counts

int Bin(float inSpeed) { return std::clamp(int(std::fabs(inSpeed) / cBinWidth), 0, 9); }
// Before anything is seen: a slow turn, far slower at a crawl (the rudder's force goes with the square of
// the speed).
float Guess(float inSpeed) { return std::min(0.4f * inSpeed * inSpeed, 15.0f); }
} // namespace

void Handling::Observe(float inWheel, float inThrottle, float inSpeed, float inTurnRate, float inAccel, float inDt)
{
    // The rudder's turn grows with the wheel: a steady turn at part of the lock says what full lock gives.
    // Only steady turns count: one gathering pace promises too little, and one slowing down, the rate of the
    // speed it had, too much.
    const float change = inDt > 0.0f ? std::fabs(inTurnRate - mLastRate) / inDt : 1e9f;
    mLastRate = inTurnRate;
    if (std::fabs(inWheel) >= cPartLock && inSpeed > 1.0f && inTurnRate * inWheel > 0.0f && change < cSteadyTurn
        && std::fabs(inAccel) < cSteadySpeed) {
        const size_t b = size_t(Bin(inSpeed));
        const float full = std::fabs(inTurnRate / inWheel);
        mTurnRate[b] = mLockTime[b] > 0.0f ? mTurnRate[b] + (full - mTurnRate[b]) * std::min(1.0f, inDt / cAverageOver) : full;
        mLockTime[b] += inDt;
    }
    // Astern while under way ahead: the hardest stop seen, never less than the guess.
    if (inThrottle <= -0.9f && inSpeed > 1.0f && inAccel < 0.0f)
        mBraking = std::max(mBraking, std::min(-inAccel, 20.0f));
}

float Handling::FullLockTurnRate(float inSpeed) const
{
    const int b = Bin(inSpeed);
    if (mLockTime[size_t(b)] >= cSeenLock)
        return cTrust * mTurnRate[size_t(b)];
    // The nearest band seen below, as long as that promises no more than the guess.
    for (int i = b - 1; i >= 0; --i)
        if (mLockTime[size_t(i)] >= cSeenLock)
            return std::min(
                Guess(inSpeed), cTrust * mTurnRate[size_t(i)] * std::max(1.0f, inSpeed / ((float(i) + 0.5f) * cBinWidth)));
    return Guess(inSpeed);
}

float Handling::TurnRadius(float inSpeed) const
{
    const float v = std::max(std::fabs(inSpeed), 1.0f);
    return v / std::max(FullLockTurnRate(v) / cDeg, 1e-3f);
}

float Handling::FastestFor(float inRadius, float inSlowest, float inFastest) const
{
    for (float v = inFastest; v > inSlowest; v -= 0.5f)
        if (TurnRadius(v) <= inRadius)
            return v;
    return inSlowest;
}

float Handling::TightestTurnSpeed(float inGuess) const
{
    int seen = 0;
    float best = inGuess, bestRadius = 1e9f;
    for (int b = 1; b < cBins; ++b)
        if (mLockTime[size_t(b)] >= cSeenLock) {
            ++seen;
            const float v = (float(b) + 0.5f) * cBinWidth;
            if (const float r = TurnRadius(v); r < bestRadius) {
                bestRadius = r;
                best = v;
            }
        }
    return seen >= 2 ? best : inGuess;
}

float ClearFor(const Handling& inHandling, const std::vector<Autopilot::Obstacle>& inObstacles, const Pose& inPose, float inWheel,
    float inThrottle, float inHorizon, const Hull& inHull, float inMargin, float inDeeper)
{
    const float grow = inHull.halfBeam + inMargin;
    const float reach = std::max(0.0f, inHull.halfLength - inHull.halfBeam); // bow and stern circles from the centre
    std::vector<Autopilot::Obstacle> grown = inObstacles;
    for (Autopilot::Obstacle& ob : grown) {
        if (ob.radius > 0.0f)
            ob.radius += grow;
        else
            ob.halfSize += grow;
    }
    auto at = [&](Vec2 inCentre, float inHeading) {
        const float h = inHeading / cDeg;
        const Vec2 f(std::sin(h), std::cos(h));
        return std::array<Vec2, 3>{inCentre + f * reach, inCentre, inCentre - f * reach};
    };
    // How deep the hull's bow, centre or stern lie inside an obstacle (grown by the margin); 0 when clear.
    auto depth = [&](const Autopilot::Obstacle& inOb, Vec2 inCentre, float inHeading) {
        float d = 0.0f;
        for (Vec2 q : at(inCentre, inHeading))
            d = std::max(d, -Distance(inOb, q));
        return d;
    };
    // Something the boat is already within the margin of (it brushed it, or runs alongside a wall) is left
    // out, or counts only once the path goes deeper into it than the boat is now.
    struct Near {
        const Autopilot::Obstacle* ob;
        float depth;
    };
    std::vector<Near> ahead;
    for (const Autopilot::Obstacle& ob : grown) {
        const float now = depth(ob, inPose.pos, inPose.heading);
        if (now <= 0.0f)
            ahead.push_back({&ob, 0.0f});
        else if (inDeeper >= 0.0f)
            ahead.push_back({&ob, now + inDeeper});
    }

    Vec2 p = inPose.pos;
    float heading = inPose.heading, v = inPose.speed, rate = inPose.turnRate;
    const float wheel = std::clamp(inWheel, -1.0f, 1.0f);
    // A boat at rest or at a crawl gathers way under power, so it is not taken as "stopped short" of what it
    // is about to run into; above a crawl the speed is kept, as the driving holds it.
    const float crawl = std::max(inPose.speed, cCrawl);
    for (float t = cStep; t <= inHorizon + 1e-4f; t += cStep) {
        if (inThrottle <= -0.5f)
            v = v > 0.0f ? std::max(0.0f, v - inHandling.Braking() * -inThrottle * cStep) : v;
        else if (inThrottle > 0.0f && v < crawl)
            v = std::min(crawl, v + cCrawlAccel * inThrottle * cStep);
        const float target = wheel * inHandling.FullLockTurnRate(v) * (v < 0.0f ? -1.0f : 1.0f);
        rate += (target - rate) * std::min(1.0f, cStep / inHandling.TurnLag());
        heading += rate * cStep;
        const float h = heading / cDeg;
        p += Vec2(std::sin(h), std::cos(h)) * (v * cStep);
        for (const Near& n : ahead)
            if (depth(*n.ob, p, heading) > n.depth)
                return t - cStep;
        if (std::fabs(v) < 0.05f)
            return inHorizon; // stopped short of everything
    }
    return inHorizon;
}

} // namespace autopilot
