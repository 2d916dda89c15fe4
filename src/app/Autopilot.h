// The demo and test driver: plays a level through a player's inputs only (the throttle axis, a finger on the
// wheel and presses of the on-screen buttons). It reads the scene to plan, and never moves the boat or calls
// the game: it fishes at the spots until the catch line shows the target, then brings the boat to rest inside
// the end point. What it needs of a scene is looked up once, when the scene's boat is first seen.
#pragma once

#include "app/AutopilotPlanner.h"

#include "platform/engine/Object.h"
#include "platform/engine/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class InputSystem;
class Rigidbody;
class Text;
} // namespace eng
class SteeringWheel;
namespace autopilot {
class Handling;
class MenuPilot;
} // namespace autopilot

class Autopilot {
public:
    Autopilot(eng::Engine& inEngine, eng::InputSystem& inInput);
    ~Autopilot();
    // Once before each frame: reads the scene and queues this frame's inputs.
    void BeforeFrame(float inDt); // inDt: the frame about to run

    // A solid thing as seen from above: a circle (radius > 0) or a box (halfSize), with room for the hull.
    using Obstacle = autopilot::Obstacle;
    // The turning points from inFrom to inTo round the obstacles, on the side the straight line already
    // passes each one; inFrom and inTo are the first and last points. For planning and its tests.
    static std::vector<eng::Vec2> Route(
        const std::vector<Obstacle>& inObstacles, eng::Vec2 inFrom, const std::vector<eng::Vec2>& inVia);
    // The catch line of the display, " 3/5kgs": landed and target kilograms; false when it reads otherwise.
    static bool ReadCatch(const std::string& inLine, int& outLanded, int& outTarget);

private:
    struct Spot {
        eng::Ref<eng::GameObject> object; // empty once the boat has used it
        eng::Vec2 center{0.0f};
        float radius = 0.0f;
        bool used = false; // seen gone
    };
    // What a level offers, looked up once per scene.
    struct Level {
        eng::Ref<eng::GameObject> boat;
        eng::Ref<eng::Rigidbody> body;
        eng::Ref<SteeringWheel> wheel;
        eng::Ref<eng::GameObject> collectButton;
        eng::Ref<eng::Text> catchLine;
        std::vector<eng::Ref<eng::GameObject>> resultPanels; // shown when the run is over
        eng::Ref<eng::GameObject> completePanel;
        eng::Vec2 station{0.0f};
        eng::Vec2 stationForward{0.0f, 1.0f};
        eng::Vec2 stationHalf{0.0f}; // half width (across), half length (along)
        std::vector<Spot> spots;
        std::vector<Obstacle> solids; // everything solid but the boat and the end point's own pier, with room
        std::vector<Obstacle> bare; // the same as they stand
        std::vector<Obstacle> pier; // the end point's own
        std::unique_ptr<autopilot::Grid> grid; // the clearance from all of them over the water played on
        autopilot::Clearance clearance; // what the ways over the grid keep off them
        float hull = 3.0f; // the boat's reach from its centre, m
        float halfLength = 2.5f, halfBeam = 1.2f; // its hull's, m
    };
    // What one frame reads of the boat and the wheel.
    struct View {
        eng::Vec2 pos{0.0f};
        eng::Vec2 forward{0.0f, 1.0f};
        float heading = 0.0f; // degrees, clockwise from +z seen from above
        float forwardSpeed = 0.0f;
        float speedSq = 0.0f;
        SteeringWheel* wheel = nullptr;
        eng::Vec2 wheelCenter{0.0f};
        float fingerRadius = 0.0f;
    };
    enum class Goal { None, Spot, Haul, Station, Arrived };

    bool Resolve();
    bool Read(View& outView) const;
    void ChooseGoal(const View& inView);
    // The tightest circle the ways bend on: the boat's at about its cruise, as it has shown it.
    float PlanRadius() const;
    // The way from the boat to inTo round everything solid and the spots but inSpot: one it can steer from
    // where it points, arriving along inArrive when given; failing that, the turning points round each
    // obstacle in turn where every leg of them keeps clear, else a way over the grid.
    std::vector<eng::Vec2> Way(const View& inView, eng::Vec2 inTo, int inSpot, std::optional<eng::Vec2> inArrive = {}) const;
    // The way into the end point: run in along its length from behind when that side is open, else from
    // the open side cheapest to reach, lined up before its run-in.
    std::vector<eng::Vec2> Docking(const View& inView) const;
    void Drive(const View& inView, float inDt, float inArriveSpeed, bool inRunIn);
    void Steer(const View& inView, float inWheelTarget);
    void Throttle(float inValue);
    bool WayOut(const View& inView) const;
    bool SternShut(const View& inView) const;
    void Learn(const View& inView, float inDt);
    void KeepClear(const View& inView, float& ioWheelTarget, float& ioThrottle);
    int ChooseTurn(const View& inView, float inError) const;
    void Haul(const View& inView);
    void LetGo();
    bool CatchDone() const;
    double GameTime() const;

    eng::Engine& mEngine;
    eng::InputSystem& mInput;
    bool mStarted = false;
    Level mLevel;
    bool mResolved = false;
    double mNextLookup = 0.0; // unscaled time of the next look-up while a scene has no boat yet

    Goal mGoal = Goal::None;
    int mSpot = -1; // index into mLevel.spots of the spot being fished or driven to
    std::vector<eng::Vec2> mRoute; // turning points, from where the boat was to the goal
    std::vector<Obstacle> mObstacles; // what the route goes round
    int mTurnSide = 0; // coming round: +1 right, -1 left
    size_t mLeg = 0; // the route's leg the boat is on
    double mNotBefore = -1.0; // game time before which the boat must not enter another spot
    double mHaulSince = 0.0; // game time the current haul step began
    bool mPressed = false; // the collect-fish button was pressed at this spot
    int mButtonFrames = 0; // frames the press has been held down
    int mLandedAtPress = 0;
    double mSlowSince = -1.0; // game time the boat became stuck-slow while driving
    double mBackUntil = -1.0; // game time until which it backs off
    double mBackSince = -1.0; // game time it began to
    bool mBacking = false; // it backed off last frame

    // What the boat has shown of its handling, and the last frame's motion and inputs it learns from.
    std::unique_ptr<autopilot::Handling> mHandling;
    // Off the levels: pressing through the screens to one. When it did, a completed level goes on with
    // its NEXT, so a run from the start plays level after level.
    std::unique_ptr<autopilot::MenuPilot> mMenus;
    bool mLookedUp = false; // the last look-up found a screen that is not a level
    bool mPlayedLevel = false; // a level has been played in this run
    double mResultSince = -1.0; // unscaled time the level-complete panel was first seen
    bool mSeen = false;
    float mSeenHeading = 0.0f, mSeenSpeed = 0.0f;
    float mTurnRate = 0.0f; // degrees/s, smoothed over the swell
    float mThrottle = 0.0f; // the throttle last given
    int mAvoidSide = 0; // steering clear: the side chosen (+1 right, -1 left)
    double mAvoidUntil = -1.0; // game time until which that side holds
    bool mAvoiding = false;

    float mSteerSum = 0.0f; // wheel degrees from the summed heading error
    long mFrame = 0; // frames seen
    long mLastDriveFrame = -2; // the last frame that steered
    bool mHasHeading = false;
    float mLastHeading = 0.0f; // degrees, for the rate of turn
    // The virtual finger on the wheel: held or not, and its angle about the centre, clockwise from up.
    bool mHolding = false;
    float mFingerAngle = 0.0f;
    int mFramesHeld = 0;
    eng::Vec2 mFinger{0.0f};
    eng::Vec2 mPress{0.0f}; // where the button finger is down
};
