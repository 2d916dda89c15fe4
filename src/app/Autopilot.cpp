// Plays a level: the spots in the order of the shortest round of them to the end point, a press of the
// collect-fish button once the boat has dropped anchor there, a wait for the haul, and so on until the catch
// line reaches its target; then the end point, run into from an open side and braked to rest inside. Ways go
// round everything solid and round the spots not being aimed at, bending no tighter than the boat turns.
// Here: what a scene offers, the goals, the ways to them, the haul; the driving along a way is
// AutopilotDrive, the grid and the searches over it AutopilotPlanner, the end point's sides
// AutopilotDocking, the screens around the levels AutopilotMenus.
#include "app/Autopilot.h"

#include "app/AutopilotDocking.h"
#include "app/AutopilotHandling.h"
#include "app/AutopilotMenus.h"
#include "app/AutopilotPlanner.h"

#include "boat/BoatController.h"
#include "boat/SteeringWheel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

using autopilot::cClearMargin;
using autopilot::cDeg;
using autopilot::cTurningSpeed;
using autopilot::WrapDeg;
using eng::Vec2;

namespace {
constexpr int cButtonFinger = 8; // clear of the mouse (finger 0), script touches and the wheel's finger
constexpr float cClearance = 6.0f; // boat's half beam and a margin, around rocks and islands
constexpr float cBoxClearance = 2.5f; // around walls and piers
constexpr float cSpotClearance = 3.0f; // round the spots the boat is not aiming at
constexpr float cLead = 25.0f; // straight run-in before the station, to line up
constexpr float cFastest = 16.0f; // m/s the boat could reach at the most, the cruise and a margin
constexpr float cTurnCost = 0.5f; // m of way a degree of turn is worth when choosing the next spot

constexpr float cSpotArrive = 3.0f; // m/s into a spot: the anchor then stops the boat within a few metres
constexpr float cRestSpeedSq = 0.2f; // the game's own test for at rest
// A haul's resets and lowering steps go on arriving for about 13 s after the press; a spot reached before
// then loses its button again. The boat waits this long before it enters the next one.
constexpr double cHaulSettles = 14.0;
constexpr double cButtonWait = 2.5; // seconds for the collect-fish button to show at a used spot
constexpr double cAnchorUp = 7.5; // seconds from the press until the haul has raised the anchor
constexpr double cCatchWait = 9.0; // seconds for the catch line to change after the press
constexpr float cStuckSpeedSq = 0.25f; // (m/s)^2: slower than this while driving is not getting anywhere
constexpr double cStuckFor = 4.0; // seconds of that before backing off
constexpr double cBackFor = 2.5; // seconds astern
constexpr double cBackMost = 10.0; // seconds astern at the most, while the way ahead is still shut
constexpr double cLookupEvery = 0.5; // unscaled seconds between look-ups while a scene has no boat
constexpr double cNextAfter = 3.0; // unscaled seconds the level-complete panel shows before NEXT
constexpr float cSoftRoom = 10.0f; // m beyond the hard clearance that ways over the grid still pay for
constexpr float cCell = 2.0f; // m, the grid's
constexpr float cGridRoom = 100.0f; // m of water round the boat, the spots and the end point in the grid
constexpr float cGridMost = 1600.0f; // m across at the most
constexpr float cTurnCostSide = 0.5f; // m of way a degree of turn is worth, choosing a side to run in from
constexpr float cAcrossCost = 40.0f; // m of way that running in across the end point rather than along costs
constexpr float cLineUpLeast = 15.0f; // m before the run-in to line up on it, at the least
constexpr float cLineUpMost = 45.0f;
constexpr float cLineUpStep = 5.0f;
constexpr float cPlanSpeed = 9.0f; // m/s: the ways bend no tighter than the boat's circle at about its cruise
constexpr float cPlanRadius = 20.0f; // m, the tightest bend of a way whatever the boat has shown
constexpr float cDetourMost = 4.0f; // a way the boat can steer is taken up to this many times the shortest
constexpr float cDetourRoom = 60.0f; // and this many metres more
constexpr float cPlanRunOn = 8.0f; // m a boat near rest runs before a way bends hard
constexpr float cPlanNear = 4.0f; // m from a goal the way may go straight for it

bool Within(const eng::GameObject& inObject, const eng::GameObject& inRoot)
{
    for (const eng::GameObject* o = &inObject; o; o = o->Parent())
        if (o == &inRoot)
            return true;
    return false;
}
Vec2 Flat(const eng::Vec3& inV) { return Vec2(inV.x, inV.z); }
// Centre of a UI element on the screen and the length of its diagonal, in pixels.
bool ScreenRect(const eng::GameObject& inObject, Vec2& outCentre, float& outDiagonal)
{
    const eng::RectTransform* rt = inObject.GetComponent<eng::RectTransform>();
    if (!rt)
        return false;
    std::array<eng::Vec3, 4> corners;
    rt->GetWorldCorners(corners);
    Vec2 a = eng::RectTransformUtility::WorldToScreenPoint(corners[0]);
    Vec2 c = eng::RectTransformUtility::WorldToScreenPoint(corners[2]);
    outCentre = (a + c) * 0.5f;
    outDiagonal = glm::length(c - a);
    return true;
}

// A collider seen from above: a box keeps its turn about the vertical; anything else, or a box tipped
// over, is taken by its bounds.
Autopilot::Obstacle FromAbove(const eng::Collider& inCollider)
{
    Autopilot::Obstacle ob;
    const eng::Bounds b = inCollider.bounds();
    ob.center = Flat(b.center);
    if (dynamic_cast<const eng::SphereCollider*>(&inCollider)) {
        ob.radius = std::max(b.extents.x, b.extents.z);
        return ob;
    }
    ob.halfSize = Vec2(b.extents.x, b.extents.z);
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&inCollider)) {
        const eng::Transform* t = box->gameObject()->transform();
        const eng::Vec3 right = t->right(), forward = t->forward();
        if (std::fabs(right.y) < 0.05f && std::fabs(forward.y) < 0.05f && glm::length(Flat(right)) > 0.5f) {
            const eng::Vec3 size = glm::abs(box->size * t->lossyScale());
            ob.center = Flat(t->TransformPoint(box->center));
            ob.halfSize = Vec2(size.x, size.z) * 0.5f;
            ob.axis = glm::normalize(Flat(right));
        }
    }
    return ob;
}

} // namespace

Autopilot::Autopilot(eng::Engine& inEngine, eng::InputSystem& inInput)
    : mEngine(inEngine)
    , mInput(inInput)
    , mHandling(std::make_unique<autopilot::Handling>())
    , mMenus(std::make_unique<autopilot::MenuPilot>(inEngine, inInput))
{
}
Autopilot::~Autopilot() = default;

bool Autopilot::ReadCatch(const std::string& inLine, int& outLanded, int& outTarget)
{
    int landed = 0, target = 0, used = 0;
    if (std::sscanf(inLine.c_str(), " %d/%dkgs%n", &landed, &target, &used) != 2 || used == 0 || size_t(used) != inLine.size())
        return false;
    if (landed < 0 || target <= 0)
        return false;
    outLanded = landed;
    outTarget = target;
    return true;
}

// Everything the autopilot uses, found once: the active boat with its wheel, the end point, the spots, the
// solid things on the water, and on the display the collect-fish button and the catch line (named as the
// level's display names them).
bool Autopilot::Resolve()
{
    Level level;
    eng::GameObject* boat = nullptr;
    eng::GameObject* station = nullptr;
    mEngine.ForEachObject([&](eng::GameObject& o) {
        if (!boat && o.GetComponent<BoatController>() && o.GetComponent<eng::Rigidbody>())
            boat = &o;
        if (!station && o.name == "EndStation")
            station = &o;
        return true;
    });
    if (!boat || !station)
        return false;
    BoatController* controller = boat->GetComponent<BoatController>();
    eng::BoxCollider* trigger = station->GetComponent<eng::BoxCollider>();
    SteeringWheel* wheel = controller->_steerControl.Get();
    if (!trigger || !wheel || !wheel->UI_Element)
        return false;
    level.boat = boat;
    level.body = boat->GetComponent<eng::Rigidbody>();
    level.wheel = wheel;

    // The trigger's own box: its length runs along the station's forward axis.
    eng::Transform* st = station->transform();
    level.station = Flat(trigger->bounds().center);
    Vec2 sf = Flat(st->forward());
    level.stationForward = glm::length(sf) > 1e-3f ? glm::normalize(sf) : Vec2(0.0f, 1.0f);
    eng::Vec3 size = trigger->size * st->lossyScale();
    level.stationHalf = Vec2(std::fabs(size.x), std::fabs(size.z)) * 0.5f;

    // Solid things on the water: not the boat, not triggers, not the volume the boat floats in, and not the
    // station's own pier, which the run-in passes alongside by design. Spots are triggers tagged "Fuel".
    const Vec2 boatPos = Flat(boat->transform()->position());
    std::vector<Obstacle> seen; // everything solid, boxes turned as they stand
    mEngine.ForEachObject(
        [&](eng::GameObject& o) {
            if (Within(o, *boat))
                return true;
            const bool pier = Within(o, *station);
            for (eng::Collider* c : o.GetComponents<eng::Collider>()) {
                if (!c->IsActiveAndEnabled())
                    continue;
                eng::Bounds b = c->bounds();
                if (c->isTrigger) {
                    if (o.tag == "Fuel")
                        level.spots.push_back({&o, Flat(b.center), std::max(b.extents.x, b.extents.z)});
                    continue;
                }
                Vec2 lo = Flat(b.min()), hi = Flat(b.max());
                if (boatPos.x > lo.x && boatPos.x < hi.x && boatPos.y > lo.y && boatPos.y < hi.y)
                    continue; // the water volume, or anything else the boat is inside
                Obstacle ob;
                ob.center = Flat(b.center);
                if (dynamic_cast<eng::SphereCollider*>(c))
                    ob.radius = b.extents.x;
                else
                    ob.halfSize = Vec2(b.extents.x, b.extents.z);
                (pier ? level.pier : level.bare).push_back(ob);
                seen.push_back(FromAbove(*c));
            }
            if (!level.collectButton && o.name == "CollectFish_Btn")
                level.collectButton = &o;
            if (!level.catchLine && o.name == "star_text")
                level.catchLine = o.GetComponent<eng::Text>();
            if (o.name == "LC_PopUp" || o.name == "LF_PopUp")
                level.resultPanels.push_back(&o);
            if (o.name == "LC_PopUp")
                level.completePanel = &o;
            return true;
        },
        true);
    // The boat's reach: its solid hull from its centre, seen from above.
    float reach = 0.0f;
    for (eng::Collider* c : boat->GetComponents<eng::Collider>())
        if (!c->isTrigger && c->IsActiveAndEnabled()) {
            eng::Bounds b = c->bounds();
            const Vec2 lo = Flat(b.min()) - boatPos, hi = Flat(b.max()) - boatPos;
            reach = std::max(
                {reach, glm::length(lo), glm::length(hi), glm::length(Vec2(lo.x, hi.y)), glm::length(Vec2(hi.x, lo.y))});
        }
    if (reach > 0.5f && reach < 30.0f)
        level.hull = reach;
    // Its hull's own box, along and across: what steering clear keeps off things.
    level.halfLength = level.hull;
    level.halfBeam = level.hull;
    if (const eng::BoxCollider* box = boat->GetComponent<eng::BoxCollider>(); box && !box->isTrigger) {
        const eng::Vec3 size = glm::abs(box->size * boat->transform()->lossyScale());
        if (size.x > 0.1f && size.z > 0.1f && size.z < 60.0f) {
            level.halfBeam = 0.5f * std::min(size.x, size.z);
            level.halfLength = 0.5f * std::max(size.x, size.z);
        }
    }
    // Routes keep the hull and a margin off rocks and islands, and a little less off walls and piers.
    for (Obstacle ob : level.bare) {
        if (ob.radius > 0.0f)
            ob.radius += std::max(cClearance, level.hull + 3.0f);
        else
            ob.halfSize += std::max(cBoxClearance, level.hull * 0.5f + 1.0f);
        level.solids.push_back(ob);
    }
    // The grid: every solid thing as it stands (boxes turned as they are), over the water round the boat,
    // the spots and the end point. Ways over it keep the half beam and a margin off everything, and
    // rather more where there is room.
    level.clearance.hard = level.halfBeam + cClearMargin;
    level.clearance.soft = level.clearance.hard + cSoftRoom;
    Vec2 lo = boatPos, hi = boatPos;
    auto cover = [&](Vec2 inP) {
        lo = glm::min(lo, inP);
        hi = glm::max(hi, inP);
    };
    cover(level.station);
    for (const Spot& spot : level.spots)
        cover(spot.center);
    const Vec2 middle = (lo + hi) * 0.5f;
    const Vec2 half = glm::min((hi - lo) * 0.5f + cGridRoom, Vec2(cGridMost * 0.5f));
    level.grid = std::make_unique<autopilot::Grid>(seen, middle - half, middle + half, cCell);
    if (std::getenv("AP_DEBUG"))
        for (const Obstacle& ob : level.bare)
            std::fprintf(stderr, "O (%.0f,%.0f) r %.1f half %.1f,%.1f\n", ob.center.x, ob.center.y, ob.radius, ob.halfSize.x,
                ob.halfSize.y);
    mLevel = std::move(level);
    mHandling = std::make_unique<autopilot::Handling>();
    return true;
}

bool Autopilot::Read(View& outView) const
{
    eng::GameObject* boat = mLevel.boat.Get();
    eng::Rigidbody* body = mLevel.body.Get();
    SteeringWheel* wheel = mLevel.wheel.Get();
    if (!boat || !body || !wheel || !wheel->UI_Element || !boat->activeInHierarchy())
        return false;
    View& v = outView;
    eng::Transform* tr = boat->transform();
    v.pos = Flat(tr->position());
    Vec2 f = Flat(tr->forward());
    if (glm::length(f) < 1e-3f)
        return false;
    v.forward = glm::normalize(f);
    v.heading = std::atan2(v.forward.x, v.forward.y) * cDeg;
    eng::Vec3 vel = body->velocity();
    v.speedSq = glm::dot(vel, vel);
    v.forwardSpeed = glm::dot(Flat(vel), v.forward);

    // The wheel's picture on screen: the finger goes around its centre, well inside its edge.
    float diagonal = 0.0f;
    if (!ScreenRect(*wheel->UI_Element->gameObject(), v.wheelCenter, diagonal))
        return false;
    v.wheel = wheel;
    v.fingerRadius = std::max(30.0f, 0.3f * diagonal * 0.7071f); // the same however the picture turns
    return true;
}

double Autopilot::GameTime() const { return mEngine.GetClock().frameGameTime; }

// True once the catch line shows the target landed. Without a readable line the boat fishes every spot.
bool Autopilot::CatchDone() const
{
    int landed = 0, target = 0;
    const eng::Text* line = mLevel.catchLine.Get();
    if (line && ReadCatch(line->text, landed, target))
        return landed >= target;
    return std::none_of(mLevel.spots.begin(), mLevel.spots.end(), [](const Spot& s) { return s.object.Get() != nullptr; });
}

void Autopilot::ChooseGoal(const View& inView)
{
    std::vector<Obstacle> obstacles = mLevel.solids;
    mSpot = -1;
    if (!CatchDone()) {
        // The first of the spots still there on the shortest round of them all that ends at the end point:
        // however many hauls the rest of the target takes, the boat is never far out of its way back.
        std::vector<Vec2> centres;
        std::vector<int> index;
        for (size_t i = 0; i < mLevel.spots.size(); ++i)
            if (mLevel.spots[i].object.Get()) {
                centres.push_back(mLevel.spots[i].center);
                index.push_back(int(i));
            }
        const int first = autopilot::NextSpot(inView.pos, inView.heading, centres, mLevel.station, cTurnCost, PlanRadius());
        mSpot = first >= 0 ? index[size_t(first)] : -1;
    }
    for (size_t i = 0; i < mLevel.spots.size(); ++i)
        if (int(i) != mSpot && mLevel.spots[i].object.Get())
            obstacles.push_back({mLevel.spots[i].center, mLevel.spots[i].radius + cSpotClearance, Vec2(0.0f)});
    mObstacles = obstacles;
    mTurnSide = 0;
    if (mSpot >= 0) {
        if (const eng::GameObject* spot = mLevel.spots[size_t(mSpot)].object.Get())
            mEngine.GetLog().Write("autopilot: making for " + spot->name);
        mGoal = Goal::Spot;
        mRoute = Way(inView, mLevel.spots[size_t(mSpot)].center, mSpot);
    } else {
        if (mGoal != Goal::Station)
            mEngine.GetLog().Write("autopilot: making for the end point");
        mGoal = Goal::Station;
        mRoute = Docking(inView);
    }
    mLeg = 0;
    mSteerSum = 0.0f;
    if (std::getenv("AP_DEBUG")) {
        std::fprintf(stderr, "R t %.1f spot %d:", GameTime(), mSpot);
        for (Vec2 p : mRoute)
            std::fprintf(stderr, " (%.0f,%.0f)", p.x, p.y);
        std::fprintf(stderr, "\n");
    }
}

float Autopilot::PlanRadius() const { return std::max(cPlanRadius, mHandling->TurnRadius(cPlanSpeed)); }

std::vector<Vec2> Autopilot::Way(const View& inView, Vec2 inTo, int inSpot, std::optional<Vec2> inArrive) const
{
    std::vector<autopilot::Avoid> avoid;
    for (size_t i = 0; i < mLevel.spots.size(); ++i)
        if (int(i) != inSpot && mLevel.spots[i].object.Get())
            avoid.push_back({mLevel.spots[i].center, mLevel.spots[i].radius + cSpotClearance});
    const Vec2 from = inView.pos;
    if (!mLevel.grid->Inside(from))
        return Route(mObstacles, from, {inTo});
    const autopilot::Field field(*mLevel.grid, inTo, mLevel.clearance, avoid);
    // A way the boat can steer from where it points, bending no tighter than it turns at cruising speed.
    autopilot::Steering steering;
    steering.turnRadius = PlanRadius();
    steering.runOn = inView.forwardSpeed < cTurningSpeed * 0.5f ? cPlanRunOn : 0.0f;
    steering.goalRadius = cPlanNear;
    if (inArrive) {
        steering.lineUp = true;
        steering.goalHeading = std::atan2(inArrive->x, inArrive->y) * cDeg;
    }
    // Unless coming round on that circle takes it far out of its way (a goal close beside it, say): then the
    // short way, coming round as it goes.
    if (std::vector<Vec2> course = field.CourseFrom(from, inView.heading, steering);
        course.size() >= 2 && autopilot::PathLength(course) <= cDetourMost * field.CostAt(from) + cDetourRoom)
        return course;
    std::vector<Vec2> round = Route(mObstacles, from, {inTo});
    const float room = std::min({mLevel.clearance.hard, mLevel.grid->At(from), mLevel.grid->At(inTo)}) - cCell;
    bool clear = true;
    for (size_t i = 0; i + 1 < round.size() && clear; ++i)
        clear = mLevel.grid->AlongSegment(round[i], round[i + 1]) >= room;
    if (clear)
        return round;
    std::vector<Vec2> way = field.WayFrom(from);
    return way.size() >= 2 ? way : round;
}

std::vector<Vec2> Autopilot::Docking(const View& inView) const
{
    const autopilot::Station station{mLevel.station, mLevel.stationForward, mLevel.stationHalf};
    const std::vector<autopilot::Approach> sides = autopilot::OpenSides(*mLevel.grid, station, mLevel.clearance.hard, cLead);
    const Vec2 entry = mLevel.station - mLevel.stationForward * (mLevel.stationHalf.y + cLead);
    const bool behindOpen = std::any_of(sides.begin(), sides.end(),
        [&](const autopilot::Approach& inA) { return inA.along && glm::dot(inA.dir, mLevel.stationForward) > 0.99f; });
    if (behindOpen || sides.empty()) {
        std::vector<Vec2> way = Way(inView, entry, -1, mLevel.stationForward);
        way.push_back(mLevel.station);
        return way;
    }
    const float lineUp
        = std::clamp(mHandling->TurnRadius(mHandling->TightestTurnSpeed(cTurningSpeed)), cLineUpLeast, cLineUpMost);
    auto bearing = [](Vec2 inD) { return std::atan2(inD.x, inD.y) * cDeg; };
    std::vector<Vec2> best;
    float bestCost = 1e30f;
    for (const autopilot::Approach& a : sides) {
        // A run to line up before the run-in, shortened to keep clear of things and of the spots still
        // there (a spot on it would stop the boat where it has to turn).
        Vec2 pre = a.outer;
        for (float run = lineUp; run > cCell; run -= cLineUpStep) {
            const Vec2 p = a.outer - a.dir * run;
            if (!mLevel.grid->Inside(p) || mLevel.grid->AlongSegment(p, a.outer) < mLevel.clearance.hard)
                continue;
            if (std::any_of(mLevel.spots.begin(), mLevel.spots.end(), [&](const Spot& inSpot) {
                    return inSpot.object.Get()
                        && autopilot::DistanceToPath({p, a.outer}, inSpot.center)
                        < inSpot.radius + mLevel.halfLength + cSpotClearance;
                }))
                continue;
            pre = p;
            break;
        }
        std::vector<Vec2> way = Way(inView, pre, -1, a.dir);
        float cost = autopilot::PathLength(way) + (a.along ? 0.0f : cAcrossCost);
        if (way.size() >= 2) {
            cost += cTurnCostSide * std::fabs(WrapDeg(bearing(way[1] - way[0]) - inView.heading));
            cost += cTurnCostSide * std::fabs(WrapDeg(bearing(a.dir) - bearing(way.back() - way[way.size() - 2])));
        }
        if (cost < bestCost) {
            bestCost = cost;
            if (pre != a.outer)
                way.push_back(a.outer);
            way.push_back(a.end);
            best = std::move(way);
        }
    }
    return best;
}

// At a used spot: hands off the wheel and the throttle, a press of the collect-fish button once it shows,
// then a wait for the catch line to change.
void Autopilot::Haul(const View& inView)
{
    (void)inView;
    Throttle(0.0f);
    LetGo();
    const double now = GameTime();
    if (mButtonFrames > 0) {
        // The finger lifts on the frame after it went down: a tap.
        mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, cButtonFinger, mPress));
        mButtonFrames = 0;
        return;
    }
    int landed = 0, target = 0;
    const eng::Text* line = mLevel.catchLine.Get();
    const bool readable = line && ReadCatch(line->text, landed, target);
    if (!mPressed) {
        eng::GameObject* button = mLevel.collectButton.Get();
        float diagonal = 0.0f;
        if (button && button->activeInHierarchy() && ScreenRect(*button, mPress, diagonal)) {
            mInput.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, cButtonFinger, mPress));
            mButtonFrames = 1;
            mPressed = true;
            mLandedAtPress = readable ? landed : 0;
            mHaulSince = now;
            mNotBefore = now + cHaulSettles;
            mEngine.GetLog().Write("autopilot: collecting fish");
        } else if (now - mHaulSince > cButtonWait) {
            mGoal = Goal::None; // the spot gave no button (a haul was still settling): on to the next
        }
        return;
    }
    // The catch is landed 5 s after the press and the anchor comes up at 7 s: then the boat can go on.
    const bool landedMore = readable && landed > mLandedAtPress;
    if ((landedMore || !readable) && now - mHaulSince > cAnchorUp)
        mGoal = Goal::None;
    else if (now - mHaulSince > cCatchWait)
        mGoal = Goal::None;
}

void Autopilot::BeforeFrame(float inDt)
{
    ++mFrame;
    if (!mStarted) {
        mEngine.GetLog().Write("autopilot: on");
        mStarted = true;
    }
    // A new scene (or the same one reloaded) has new objects: the old references read as empty.
    if (mResolved && !mLevel.boat.Get())
        mResolved = false;
    if (!mResolved) {
        const double now = mEngine.GetClock().unscaledTime;
        // Not a level (yet): the screens around the levels are pressed through, in a run that began on
        // them. A run begun in a level leaves the screens after it to whoever drives them.
        if (mLookedUp && (!mPlayedLevel || mMenus->PressedAny()))
            mMenus->Frame(now);
        if (now < mNextLookup)
            return;
        mNextLookup = now + cLookupEvery;
        // None of the finger, the route or the rate of turn carries over into a new scene.
        mHolding = false;
        mHasHeading = false;
        mSeen = false;
        mAvoidUntil = -1.0;
        mAvoiding = false;
        mRoute.clear();
        mGoal = Goal::None;
        mNotBefore = -1.0;
        mSlowSince = -1.0;
        mBackUntil = -1.0;
        mBacking = false;
        mResolved = Resolve();
        mLookedUp = !mResolved && !mEngine.GetScenes().GetActiveSceneName().empty();
        mResultSince = -1.0;
        if (!mResolved)
            return;
        mPlayedLevel = true;
    }
    View v;
    if (!Read(v)) {
        mSeen = false;
        return;
    }
    Learn(v, inDt);
    // Once a result panel shows, the run is over: hands off.
    if (mGoal != Goal::Arrived)
        for (const eng::Ref<eng::GameObject>& panel : mLevel.resultPanels)
            if (const eng::GameObject* p = panel.Get(); p && p->activeInHierarchy()) {
                mEngine.GetLog().Write("autopilot: the run is over");
                mGoal = Goal::Arrived;
            }
    if (mGoal == Goal::Arrived) {
        Throttle(0.0f);
        LetGo();
        // Come to the level through the screens, the demo goes on: the completed level's NEXT, once its
        // panel has had a moment.
        const double now = mEngine.GetClock().unscaledTime;
        if (mMenus->PressedAny() && mLevel.completePanel.Get() && mLevel.completePanel->activeInHierarchy()) {
            if (mResultSince < 0.0)
                mResultSince = now;
            mMenus->Frame(now);
            if (now > mResultSince + cNextAfter)
                mMenus->Press("LC_Next", now);
        }
        return;
    }

    // A spot the boat has just used is gone from the scene: haul there (the one aimed at, or one met on the
    // way). A spot used while a haul is still going on gives nothing more.
    for (size_t i = 0; i < mLevel.spots.size(); ++i) {
        Spot& spot = mLevel.spots[i];
        if (spot.used || spot.object.Get())
            continue;
        spot.used = true;
        if (mGoal != Goal::Haul) {
            mSpot = int(i);
            mGoal = Goal::Haul;
            mPressed = false;
            mButtonFrames = 0;
            mHaulSince = GameTime();
        }
    }
    if (mGoal == Goal::Haul) {
        Haul(v);
        if (mGoal != Goal::None)
            return;
    }

    // Stuck against something (a pier, a wall the route grazes): back off, then plan again from where that
    // left the boat (the way planned before starts where it was stuck).
    const double now = GameTime();
    const bool backing = (now < mBackUntil || (mBackUntil > 0.0 && now < mBackSince + cBackMost && !WayOut(v))) && !SternShut(v);
    // Once over, backing off is over: the stern meeting something does not end it only for it to start again
    // on the next frame, planning the way anew every frame.
    if (mBacking && !backing) {
        mGoal = Goal::None;
        mBackUntil = -1.0;
    }
    mBacking = backing;
    if (mGoal == Goal::None || (mGoal == Goal::Spot && !mLevel.spots[size_t(mSpot)].object.Get())
        || (mGoal == Goal::Spot && CatchDone()) || (mGoal == Goal::Station && !CatchDone()))
        ChooseGoal(v);
    if (backing) {
        Steer(v, 0.0f);
        Throttle(-0.6f);
        return;
    }
    const bool holding = mGoal == Goal::Spot && now < mNotBefore
        && glm::length(mLevel.spots[size_t(mSpot)].center - v.pos) - mLevel.spots[size_t(mSpot)].radius
            < cFastest * float(mNotBefore - now);
    if (!holding && v.speedSq < cStuckSpeedSq) {
        if (mSlowSince < 0.0)
            mSlowSince = now;
        else if (now - mSlowSince > cStuckFor) {
            mEngine.GetLog().Write("autopilot: backing off");
            mSlowSince = -1.0;
            mBackUntil = now + cBackFor;
            mBackSince = now;
            mGoal = Goal::None;
            return;
        }
    } else {
        mSlowSince = -1.0;
    }

    if (mGoal == Goal::Station) {
        Vec2 sf = mLevel.stationForward;
        Vec2 across(sf.y, -sf.x);
        Vec2 rel = v.pos - mLevel.station;
        bool inside
            = std::fabs(glm::dot(rel, sf)) < mLevel.stationHalf.y && std::fabs(glm::dot(rel, across)) < mLevel.stationHalf.x;
        if (inside && v.speedSq <= cRestSpeedSq) {
            mEngine.GetLog().Write("autopilot: at the end point");
            mGoal = Goal::Arrived;
            Throttle(0.0f);
            LetGo();
            return;
        }
        Drive(v, inDt, 0.0f, true);
        return;
    }
    // To a spot; while the last haul is still settling, wait where the boat is for as long as it could not
    // get there in time even at its best speed, so it never arrives too early.
    if (holding) {
        Throttle(0.0f);
        LetGo();
        return;
    }
    Drive(v, inDt, cSpotArrive, false);
}
