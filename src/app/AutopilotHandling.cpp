// The boat's handling as learned from its motion, and the path it takes a few seconds on.
#include "app/AutopilotHandling.h"

#include "app/AutopilotRoute.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;

namespace autopilot {

namespace {
constexpr float cDeg = 57.29578f;
constexpr float cBinWidth = 2.0f;   // m/s
constexpr float cFullLock = 0.9f;   // share of the wheel's travel that counts as full lock
constexpr float cSeenLock = 1.0f;   // seconds at full lock in a speed band before what was seen there is trusted
constexpr float cTrust = 0.75f;     // of the best rate seen, as the rate counted on
constexpr float cStep = 0.1f;       // s, of the look ahead

int Bin(float inSpeed) { return std::clamp(int(std::fabs(inSpeed) / cBinWidth), 0, 9); }
// Before anything is seen: a slow turn, slower still at a crawl (the rudder needs way on).
float Guess(float inSpeed) { return std::min(2.5f * std::fabs(inSpeed), 15.0f); }
} // namespace

void Handling::Observe(float inWheel, float inThrottle, float inSpeed, float inTurnRate, float inAccel, float inDt)
{
    if (std::fabs(inWheel) >= cFullLock && inSpeed > 1.0f && inTurnRate * inWheel > 0.0f) {
        const int b = Bin(inSpeed);
        mLockTime[size_t(b)] += inDt;
        mTurnRate[size_t(b)] = std::max(mTurnRate[size_t(b)], std::fabs(inTurnRate));
    }
    // Astern while under way ahead: the hardest stop seen, never less than the guess.
    if (inThrottle <= -0.9f && inSpeed > 1.0f && inAccel < 0.0f)
        mBraking = std::max(mBraking, std::min(-inAccel, 20.0f));
}

float Handling::FullLockTurnRate(float inSpeed) const
{
    const int b = Bin(inSpeed);
    if (mLockTime[size_t(b)] >= cSeenLock)
        return std::max(Guess(inSpeed), cTrust * mTurnRate[size_t(b)]);
    // The nearest band seen below: a boat turns at least as fast when it goes faster.
    for (int i = b - 1; i >= 0; --i)
        if (mLockTime[size_t(i)] >= cSeenLock)
            return std::max(Guess(inSpeed), cTrust * mTurnRate[size_t(i)]);
    return Guess(inSpeed);
}

float Handling::TurnRadius(float inSpeed) const
{
    const float v = std::max(std::fabs(inSpeed), 1.0f);
    return v / std::max(FullLockTurnRate(v) / cDeg, 1e-3f);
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
               float inThrottle, float inHorizon, const Hull& inHull, float inMargin)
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
    auto touches = [&](const Autopilot::Obstacle& inOb, Vec2 inCentre, float inHeading) {
        for (Vec2 p : at(inCentre, inHeading))
            if (Contains(inOb, p))
                return true;
        return false;
    };
    // Something the boat is already touching (it brushed it) is not what this looks for.
    std::vector<const Autopilot::Obstacle*> ahead;
    for (const Autopilot::Obstacle& ob : grown)
        if (!touches(ob, inPose.pos, inPose.heading))
            ahead.push_back(&ob);

    Vec2 p = inPose.pos;
    float heading = inPose.heading, v = inPose.speed, rate = inPose.turnRate;
    const float wheel = std::clamp(inWheel, -1.0f, 1.0f);
    for (float t = cStep; t <= inHorizon + 1e-4f; t += cStep) {
        if (inThrottle <= -0.5f)
            v = v > 0.0f ? std::max(0.0f, v - inHandling.Braking() * -inThrottle * cStep) : v;
        const float target = wheel * inHandling.FullLockTurnRate(v) * (v < 0.0f ? -1.0f : 1.0f);
        rate += (target - rate) * std::min(1.0f, cStep / inHandling.TurnLag());
        heading += rate * cStep;
        const float h = heading / cDeg;
        p += Vec2(std::sin(h), std::cos(h)) * (v * cStep);
        for (const Autopilot::Obstacle* ob : ahead)
            if (touches(*ob, p, heading))
                return t - cStep;
        if (std::fabs(v) < 0.05f)
            return inHorizon; // stopped short of everything
    }
    return inHorizon;
}

} // namespace autopilot
