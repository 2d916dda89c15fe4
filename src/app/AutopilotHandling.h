// What a boat has shown it can do under the autopilot's own inputs (how fast it turns at each speed, how hard
// it stops), and where it would be a few seconds on under a given wheel and throttle. Every boat handles
// differently, so nothing here is set for one: it starts from a cautious guess and learns from the motion.
#pragma once

#include "app/Autopilot.h"

#include <array>
#include <cmath>
#include <vector>

namespace autopilot {

constexpr float cDeg = 57.29578f;
constexpr float cClearMargin = 1.5f; // m kept between the hull and anything solid
constexpr float cTurningSpeed = 6.0f; // m/s at the most while far off course
inline float WrapDeg(float inA)
{
    inA = std::fmod(inA + 180.0f, 360.0f);
    return (inA < 0.0f ? inA + 360.0f : inA) - 180.0f;
}

class Handling {
public:
    // One frame's observation: the wheel's share of full lock (-1..1, + clockwise), the throttle given, the
    // speed along the bow (m/s) and the rate of turn (degrees/s, + clockwise) and the change of that speed.
    void Observe(float inWheel, float inThrottle, float inSpeed, float inTurnRate, float inAccel, float inDt);
    // Rate of turn at full lock at this speed, degrees/s: what was seen, or the cautious guess.
    float FullLockTurnRate(float inSpeed) const;
    // The circle at full lock at this speed, metres.
    float TurnRadius(float inSpeed) const;
    // The fastest speed from inSlowest to inFastest whose circle at full lock is no wider than inRadius;
    // inSlowest when none is.
    float FastestFor(float inRadius, float inSlowest, float inFastest) const;
    // The speed whose circle at full lock is the smallest seen; inGuess until a few speeds have been seen.
    float TightestTurnSpeed(float inGuess) const;
    // Deceleration under full astern, m/s^2.
    float Braking() const { return mBraking; }
    // Seconds of full lock before the turn is under way: the hull's turning inertia, as seen.
    float TurnLag() const { return mLag; }

private:
    static constexpr int cBins = 10; // 2 m/s each
    std::array<float, cBins> mTurnRate{}; // rate of turn at full lock, by speed, from the steady turns seen
    std::array<float, cBins> mLockTime{}; // seconds of steady turns seen in each
    float mBraking = 1.5f;
    float mLag = 1.2f;
    float mLastRate = 0.0f;
};

struct Pose {
    eng::Vec2 pos{0.0f};
    float heading = 0.0f; // degrees, clockwise from +z
    float speed = 0.0f; // along the bow
    float turnRate = 0.0f;
};

// The hull seen from above, as a row of circles of its half beam from bow to stern.
struct Hull {
    float halfLength = 2.5f;
    float halfBeam = 1.2f;
};

// Seconds the boat runs clear of every obstacle (with inMargin to spare) under this wheel (-1..1) and
// throttle, looking at most inHorizon seconds ahead: inHorizon when nothing is met. Astern throttle brakes;
// power gathers way up to a crawl; above it the speed is kept. Something the boat is already within the
// margin of is left out, unless inDeeper >= 0: then it counts once the path goes that much deeper into it
// than the boat is now.
float ClearFor(const Handling& inHandling, const std::vector<Autopilot::Obstacle>& inObstacles, const Pose& inPose, float inWheel,
    float inThrottle, float inHorizon, const Hull& inHull, float inMargin, float inDeeper = -1.0f);

} // namespace autopilot
