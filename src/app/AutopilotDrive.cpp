// Driving along a way: pure pursuit with the speed falling to arrive at its end and before its bends,
// coming round on the clearer side when far off course, steering or braking clear of anything solid the
// path ahead meets, backing off, and the finger on the wheel.
#include "app/Autopilot.h"

#include "app/AutopilotHandling.h"

#include "boat/SteeringWheel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using autopilot::cClearMargin;
using autopilot::cDeg;
using autopilot::Contains;
using autopilot::cTurningSpeed;
using autopilot::WrapDeg;
using eng::Vec2;

namespace {
constexpr int cWheelFinger = 7; // clear of the mouse (finger 0) and of script touches
constexpr float cLookAhead = 18.0f; // pursuit distance on the route
constexpr float cNearEnd = 6.0f; // within this of the route's end, the boat holds on to it
constexpr float cCruise = 10.0f; // m/s: faster, the look-ahead's guesses go wrong in close water
constexpr float cTurnStart = 75.0f; // degrees off course from which the boat comes round under full power
constexpr float cTurnRoom = 25.0f; // m it needs to the goal for that
constexpr float cTurnRadius = 24.0f; // m: a boat's circle at full wheel and full power, with a margin
constexpr float cTurnRunOn = 10.0f; // m it runs on from rest before the circle begins
constexpr float cTurnSpare = 30.0f; // degrees of the arc looked at beyond the turn
constexpr float cBendLock = 0.7f; // of a bend's radius the boat's circle at full lock may be, to spare
constexpr float cRunInSpeed = 5.0f; // m/s along the run-in to the end point
constexpr float cBrake = 1.2f; // planned deceleration, m/s^2, well under what reverse gives
constexpr float cSpeedGain = 0.6f; // throttle per m/s of speed error
constexpr float cHeadingGain = 12.0f; // wheel degrees per degree of heading error
constexpr float cYawDamping = 8.0f; // wheel degrees per degree/s of turn
constexpr float cGainSpeed = 9.0f; // m/s below which the steering gains grow
constexpr float cHeadingSum = 6.0f; // wheel degrees per degree-second of heading error
constexpr float cHeadingSumLimit = 80.0f;
constexpr float cTurnPerFrame = 25.0f; // how far the finger turns the wheel in one frame, degrees
constexpr float cSternSpeed = 2.0f; // m/s astern at the least, looking behind
constexpr float cSternFor = 1.5f; // s looked behind
constexpr float cWayOutFor = 3.0f; // seconds of clear water ahead that make a way out
constexpr float cClearLead = 1.5; // s looked ahead beyond the time to stop
constexpr float cClearHorizon = 6.0f; // s looked ahead at the most
constexpr double cAvoidHold = 0.6; // s a side chosen to steer clear holds
constexpr float cDeeper = 0.6f; // m further into something the boat runs close to that counts as meeting it
} // namespace

// The side to come round to (+1 right, -1 left): the shorter way unless the arc it sweeps (at a boat's
// circle under full power, with some to spare) meets something the route avoids and the longer way's
// does not, or meets it sooner.
int Autopilot::ChooseTurn(const View& inView, float inError) const
{
    const float h = inView.heading / cDeg;
    auto rightAt = [](float inHeading) { return Vec2(std::cos(inHeading), -std::sin(inHeading)); };
    // Degrees of the arc that are clear before it first meets something; past the sweep counts as all clear.
    auto clearFor = [&](int inSide, float inSweepDeg) {
        const float side = float(inSide);
        // A boat gathering way runs on a little before the wheel bites.
        for (float d = 0.0f; d < cTurnRunOn; d += 2.0f)
            for (const Obstacle& ob : mObstacles)
                if (Contains(ob, inView.pos + inView.forward * d))
                    return 0.0f;
        const float radius
            = std::max(cTurnRadius, mHandling->TurnRadius(std::max(std::fabs(inView.forwardSpeed), cTurningSpeed)));
        const Vec2 centre = inView.pos + inView.forward * cTurnRunOn + rightAt(h) * (side * radius);
        for (float a = 0.0f; a <= inSweepDeg + cTurnSpare; a += 5.0f) {
            const Vec2 p = centre - rightAt(h + side * a / cDeg) * (side * radius);
            for (const Obstacle& ob : mObstacles)
                if (Contains(ob, p))
                    return a + 1.0f;
        }
        return 1e9f;
    };
    const int toward = inError > 0.0f ? 1 : -1;
    const float shortWay = clearFor(toward, std::fabs(inError));
    if (shortWay > 1e8f)
        return toward;
    return clearFor(-toward, 360.0f - std::fabs(inError)) > shortWay ? -toward : toward;
}

// Pure pursuit along the route, the speed falling so as to arrive at its end at inArriveSpeed (0: stopped
// there; past it, back up slowly).
void Autopilot::Drive(const View& inView, float inDt, float inArriveSpeed, bool inRunIn)
{
    const size_t last = mRoute.size() - 2;
    auto legT = [&](size_t inLeg) {
        Vec2 d = mRoute[inLeg + 1] - mRoute[inLeg];
        return glm::dot(inView.pos - mRoute[inLeg], d) / std::max(1e-6f, glm::dot(d, d));
    };
    while (mLeg < last && legT(mLeg) >= 1.0f)
        ++mLeg;
    float t = std::max(0.0f, legT(mLeg));
    Vec2 d = mRoute[mLeg + 1] - mRoute[mLeg];
    float ahead = cLookAhead + t * glm::length(d);
    float toGo = -t * glm::length(d);
    size_t leg = mLeg;
    for (size_t i = mLeg; i <= last; ++i)
        toGo += glm::length(mRoute[i + 1] - mRoute[i]);
    while (leg < last && ahead > glm::length(mRoute[leg + 1] - mRoute[leg])) {
        ahead -= glm::length(mRoute[leg + 1] - mRoute[leg]);
        ++leg;
    }
    Vec2 legDir = glm::normalize(mRoute[leg + 1] - mRoute[leg]);
    Vec2 aim = mRoute[leg] + legDir * ahead;
    // Beyond the route's end the boat aims at the end itself, and so turns back to it if it overshoots.
    if (leg == last && ahead > glm::length(mRoute[last + 1] - mRoute[last])
        && glm::length(mRoute[last + 1] - inView.pos) > cNearEnd)
        aim = mRoute[last + 1];

    // Near the end of the last leg the distance left is measured along it, so passing the end turns it
    // negative (and the boat backs up); further off it is the way there, whichever way the boat points.
    float rest = toGo;
    if (mLeg == last) {
        const Vec2 toEnd = mRoute[last + 1] - inView.pos;
        rest = glm::length(toEnd) < cNearEnd ? glm::dot(toEnd, glm::normalize(mRoute[last + 1] - mRoute[last]))
                                             : glm::length(toEnd);
    }
    float speedTarget = std::clamp(
        std::copysign(std::sqrt(2.0f * cBrake * std::fabs(rest) + inArriveSpeed * inArriveSpeed), rest), -1.0f, cCruise);
    // A run-in (the last leg, lined up before the end point) is taken slowly from its start, so the boat is
    // straight on it before it reaches the pier.
    if (inRunIn) {
        const float runIn = glm::length(mRoute[last + 1] - mRoute[last]);
        if (mLeg == last)
            speedTarget = std::min(speedTarget, cRunInSpeed);
        else
            speedTarget
                = std::min(speedTarget, std::sqrt(2.0f * cBrake * std::max(0.0f, toGo - runIn) + cRunInSpeed * cRunInSpeed));
    }

    // Before each bend of the way ahead, slow to a speed whose circle at full lock (as the boat has shown it)
    // fits the bend with some to spare.
    {
        const float reach = inView.forwardSpeed * inView.forwardSpeed / (2.0f * cBrake) + cLookAhead;
        float along = -t * glm::length(d);
        for (size_t i = mLeg + 1; i + 1 < mRoute.size() && along < reach; ++i) {
            along += glm::length(mRoute[i] - mRoute[i - 1]);
            const Vec2 a = mRoute[i - 1], b = mRoute[i], c = mRoute[i + 1];
            const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            if (cross < 1e-3f)
                continue;
            const float bend = glm::length(b - a) * glm::length(c - b) * glm::length(c - a) / (2.0f * cross);
            const float fits = mHandling->FastestFor(bend * cBendLock, cTurningSpeed, cCruise);
            speedTarget = std::min(speedTarget, std::sqrt(fits * fits + 2.0f * cBrake * std::max(0.0f, along)));
        }
    }
    Vec2 to = aim - inView.pos;
    float wanted = std::atan2(to.x, to.y) * cDeg;
    float error = WrapDeg(wanted - inView.heading);
    // Far off course (after a haul, say), the boat comes round the way whose circle sweeps clearer water,
    // and keeps to that side until it is nearly on course.
    const bool comingRound = std::fabs(error) > cTurnStart && glm::length(mRoute.back() - inView.pos) > cTurnRoom;
    if (!comingRound)
        mTurnSide = 0;
    else {
        if (mTurnSide == 0)
            mTurnSide = ChooseTurn(inView, error);
        if ((error > 0.0f) != (mTurnSide > 0))
            error = float(mTurnSide) * (360.0f - std::fabs(error)); // the long way round
    }
    // The rate of turn needs the heading of the frame before; after a pause in driving (a haul, a wait) it
    // starts again from this frame.
    if (mLastDriveFrame + 1 != mFrame)
        mHasHeading = false;
    mLastDriveFrame = mFrame;
    float turnRate = mHasHeading ? WrapDeg(inView.heading - mLastHeading) / inDt : 0.0f;
    mLastHeading = inView.heading;
    mHasHeading = true;
    // The rudder's torque grows with the square of the speed: slow, the wheel has to go further for the same
    // turn. The speed the boat is gathering counts too, or a wheel put hard over at the start overshoots.
    const float speed = std::fabs(inView.forwardSpeed);
    const float slow = cGainSpeed / std::max({speed, 0.5f * (speed + std::fabs(speedTarget)), 3.0f});
    const float gain = std::clamp(slow * slow, 1.0f, 3.0f);
    // The swell and the stern's thrust yaw a boat steadily to one side; the sum of the error takes that out,
    // counted only while the boat is nearly on course so that a turn does not wind it up.
    if (std::fabs(error) < 20.0f)
        mSteerSum = std::clamp(mSteerSum + cHeadingSum * error * inDt, -cHeadingSumLimit, cHeadingSumLimit);
    // The damping holds the turn to the one the pursuit asks for (the arc through the aim point, 2 sin(error)
    // over the distance to it), not to none: on a bending way a boat damped toward going straight lags
    // outside the bend.
    const float aimDistance = std::max(glm::length(to), 1.0f);
    const float wantedRate = std::fabs(error) < 90.0f
        ? std::max(inView.forwardSpeed, 0.0f) * 2.0f * std::sin(error / cDeg) / aimDistance * cDeg
        : 0.0f;
    float wheelTarget = gain * (cHeadingGain * error - cYawDamping * (turnRate - wantedRate)) + mSteerSum;

    // Off course, turn at a moderate pace rather than race away from the route (fast enough that the rudder
    // still bites: its torque grows with the square of the speed); full speed within 25 degrees of course,
    // falling to the turning speed at 50.
    speedTarget = std::min(speedTarget,
        cTurningSpeed + (cCruise - cTurningSpeed) * std::clamp(2.0f * (1.0f - std::fabs(error) / 50.0f), 0.0f, 1.0f));
    float throttle = std::clamp(cSpeedGain * (speedTarget - inView.forwardSpeed), -1.0f, 1.0f);
    // Far off course, the boat comes round at the speed its circle is tightest at, as it has shown: at a
    // crawl the rudder hardly bites, and at full power the circle widens again.
    if (std::fabs(error) > cTurnStart && glm::length(mRoute.back() - inView.pos) > cTurnRoom) {
        const float best = mHandling->TightestTurnSpeed(cTurningSpeed);
        throttle = inView.forwardSpeed < best ? 1.0f : std::clamp(cSpeedGain * (best - inView.forwardSpeed), -1.0f, 1.0f);
    }

    KeepClear(inView, wheelTarget, throttle);
    if (std::getenv("AP_DEBUG") && mFrame % 30 == 0)
        std::fprintf(stderr,
            "D t %.1f pos %.0f,%.0f hd %.0f err %.0f wheelT %.0f wheel %.2f thr %.2f v %.1f rate %.1f leg %zu/%zu avoid %d\n",
            GameTime(), inView.pos.x, inView.pos.y, inView.heading, error, wheelTarget, inView.wheel->GetAngle(), throttle,
            inView.forwardSpeed, mTurnRate, mLeg, mRoute.size(), int(mAvoiding));
    Steer(inView, wheelTarget);
    Throttle(throttle);
}

// Backed off far enough: coming round one way or the other under way from here keeps clear for a while.
bool Autopilot::WayOut(const View& inView) const
{
    const autopilot::Pose pose{inView.pos, inView.heading, cTurningSpeed, 0.0f};
    const autopilot::Hull hull{mLevel.halfLength, mLevel.halfBeam};
    for (float wheel : {-1.0f, 0.0f, 1.0f})
        if (autopilot::ClearFor(*mHandling, mLevel.bare, pose, wheel, 0.0f, cWayOutFor, hull, cClearMargin) >= cWayOutFor)
            return true;
    return false;
}

// Going astern, something close behind: backing on would put the stern into it.
bool Autopilot::SternShut(const View& inView) const
{
    const autopilot::Pose pose{inView.pos, inView.heading, std::min(inView.forwardSpeed, -cSternSpeed), 0.0f};
    const autopilot::Hull hull{mLevel.halfLength, mLevel.halfBeam};
    return autopilot::ClearFor(*mHandling, mLevel.bare, pose, 0.0f, 0.0f, cSternFor, hull, cClearMargin * 0.5f) < cSternFor;
}

void Autopilot::Throttle(float inValue)
{
    mThrottle = inValue;
    mInput.SetAxisOverride(eng::Axis::Vertical, inValue);
}

// Every frame the boat is read: its rate of turn and change of speed under what it was given last frame.
void Autopilot::Learn(const View& inView, float inDt)
{
    if (mSeen && inDt > 0.0f) {
        const float rate = WrapDeg(inView.heading - mSeenHeading) / inDt;
        // The swell rocks the heading: the rate is smoothed over a few frames.
        mTurnRate += (rate - mTurnRate) * std::min(1.0f, inDt / 0.15f);
        mHandling->Observe(
            inView.wheel->GetAngle(), mThrottle, inView.forwardSpeed, mTurnRate, (inView.forwardSpeed - mSeenSpeed) / inDt, inDt);
    }
    mSeen = true;
    mSeenHeading = inView.heading;
    mSeenSpeed = inView.forwardSpeed;
}

// Looks ahead along the path the boat will take under the wheel and throttle it is about to be given; when
// that meets something solid before the boat could stop, it takes instead whichever of full lock either way,
// with power or astern, keeps it clear longest, and holds that side a moment so as not to dither.
void Autopilot::KeepClear(const View& inView, float& ioWheelTarget, float& ioThrottle)
{
    const float lock = inView.wheel->maximumSteeringAngle;
    if (lock <= 0.0f)
        return;
    const float v = std::max(inView.forwardSpeed, 0.0f);
    const float horizon = std::clamp(v / mHandling->Braking() + cClearLead, 1.5f, cClearHorizon);
    const autopilot::Pose pose{inView.pos, inView.heading, inView.forwardSpeed, mTurnRate};
    const autopilot::Hull hull{mLevel.halfLength, mLevel.halfBeam};
    // Running along its way close by something, a turn into it counts; coming round, the boat sweeps past.
    const float deeper = mTurnSide == 0 ? cDeeper : -1.0f;
    auto clear = [&](float inWheel, float inThrottle) {
        return autopilot::ClearFor(*mHandling, mLevel.bare, pose, inWheel, inThrottle, horizon, hull, cClearMargin, deeper);
    };
    const float wanted = std::clamp(ioWheelTarget / lock, -1.0f, 1.0f);
    const double now = GameTime();
    if (now >= mAvoidUntil && clear(wanted, ioThrottle) >= horizon) {
        mAvoiding = false;
        return;
    }
    struct Choice {
        float wheel, throttle;
    };
    std::vector<Choice> choices;
    if (now < mAvoidUntil)
        choices = {{float(mAvoidSide), ioThrottle}, {float(mAvoidSide), -1.0f}};
    else
        choices = {{wanted, -1.0f}, {1.0f, ioThrottle}, {-1.0f, ioThrottle}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    Choice best = choices.front();
    float bestFor = -1.0f;
    for (const Choice& c : choices) {
        const float f = clear(c.wheel, c.throttle);
        if (f > bestFor + 0.05f) {
            best = c;
            bestFor = f;
        }
    }
    if (!mAvoiding)
        mEngine.GetLog().Write("autopilot: steering clear");
    mAvoiding = true;
    if (now >= mAvoidUntil && std::fabs(best.wheel) > 0.99f) {
        mAvoidSide = best.wheel > 0.0f ? 1 : -1;
        mAvoidUntil = now + cAvoidHold;
    }
    ioWheelTarget = best.wheel * lock;
    ioThrottle = best.throttle;
}

void Autopilot::Steer(const View& inView, float inWheelTarget)
{
    auto at = [&](float inAngle) {
        float a = inAngle / cDeg;
        return inView.wheelCenter + Vec2(std::sin(a), std::cos(a)) * inView.fingerRadius;
    };
    // A press the wheel did not take (it was not listening yet) is lifted and tried again.
    if (mHolding && !inView.wheel->IsHeld() && ++mFramesHeld > 2)
        LetGo();
    if (!mHolding) {
        // Take hold right of the centre; the wheel turns by the finger's angle about the centre from here.
        mFingerAngle = 90.0f;
        mFinger = at(mFingerAngle);
        mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, cWheelFinger, mFinger));
        mHolding = true;
        mFramesHeld = 0;
        return;
    }
    float limit = inView.wheel->maximumSteeringAngle - 1.0f;
    float target = std::clamp(inWheelTarget, -limit, limit);
    float delta = std::clamp(target - inView.wheel->WheelAngle(), -cTurnPerFrame, cTurnPerFrame);
    if (std::fabs(delta) < 0.05f)
        return;
    float next = mFingerAngle + delta;
    // The wheel reads the finger's side of the vertical through its centre; a move across it is lost, so
    // cross just past the line and let the next frame carry on.
    float k0 = std::floor(mFingerAngle / 180.0f), k1 = std::floor(next / 180.0f);
    if (k0 != k1)
        next = std::max(k0, k1) * 180.0f + (delta > 0.0f ? 0.5f : -0.5f);
    mFingerAngle = next;
    mFinger = at(mFingerAngle);
    mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerMove, cWheelFinger, mFinger));
}

void Autopilot::LetGo()
{
    if (!mHolding)
        return;
    mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, cWheelFinger, mFinger));
    mHolding = false;
}
