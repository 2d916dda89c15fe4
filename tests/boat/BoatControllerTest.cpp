// The boat on a water volume through the real physics world: floating, motor, drag, steering, anchor,
// control lock and the end point.
#include "TestWorld.h"

#include "boat/BoatController.h"
#include "boat/SteeringWheel.h"
#include "boat/WaterSurface.h"
#include "core/GameManager.h"
#include "level/Fishing_Operation.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using eng::Vec3;

namespace {

constexpr float cG = 9.81f;

class BoatTest : public ::testing::Test {
protected:
    BoatTest()
    {
        GlobalVariables::ResetToDefaults();
        TestWorldSettings settings;
        settings.input = true;
        settings.physics = true;
        settings.store = &store;
        world = std::make_unique<TestWorld>(settings);

        eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
        level = eng::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        fishing = eng::GameObject::Create("Fishing_Operation")->AddComponent<Fishing_Operation>();
        ui = eng::GameObject::Create("InGameUI")->AddComponent<InGameUI>();

        // Sea top at y = 0.
        eng::GameObject* w = eng::GameObject::Create("Water");
        auto* box = w->AddComponent<eng::BoxCollider>();
        box->size = Vec3(2000.0f, 20.0f, 2000.0f);
        box->center = Vec3(0.0f, -10.0f, 0.0f);
        water = w->AddComponent<WaterSurface>();
        Calm();
    }
    ~BoatTest() override
    {
        world.reset();
        BoatController::instance = nullptr;
        GlobalVariables::ResetToDefaults();
    }

    void Calm()
    {
        water->waveXMotion1 = water->waveXMotion2 = water->waveXMotion3 = 0.0f;
        water->waveYMotion1 = water->waveYMotion2 = water->waveYMotion3 = 0.0f;
    }

    // The default boat, its origin at inHeight, level unless rotated. The first frame starts it.
    BoatController* MakeBoat(float inHeight, Vec3 inEuler = Vec3(0.0f), float inHullHeight = 2.2f)
    {
        eng::GameObject* b = eng::GameObject::Create("Boat");
        b->transform()->SetPosition(Vec3(0.0f, inHeight, 0.0f));
        b->transform()->SetEulerAngles(inEuler);
        auto* box = b->AddComponent<eng::BoxCollider>();
        box->size = Vec3(2.6f, inHullHeight, 6.0f);
        boat = b->AddComponent<BoatController>();
        return boat;
    }

    // A wheel on a canvas, turned by a finger to inDegrees and held there.
    SteeringWheel* MakeWheel(float inDegrees)
    {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* o = eng::GameObject::Create("SteeringWheel", canvas->transform());
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = eng::Vec2(0.0f);
        rt->sizeDelta = eng::Vec2(300.0f);
        rt->anchoredPosition = eng::Vec2(200.0f);
        auto* wheel = o->AddComponent<SteeringWheel>();
        wheel->UI_Element = o->AddComponent<eng::Image>();
        if (boat)
            boat->_steerControl = wheel;
        world->FixedSteps();
        const eng::Vec2 c = wheel->CenterPoint();
        auto at = [&](float inA) {
            eng::PointerEventData d;
            const float r = inA * 3.14159265f / 180.0f;
            d.position = c + 100.0f * eng::Vec2(std::sin(r), std::cos(r));
            return d;
        };
        wheel->PressEvent(at(0.0f));
        const float step = inDegrees >= 0.0f ? 5.0f : -5.0f;
        for (float a = step; std::fabs(a) <= std::fabs(inDegrees) + 1e-3f; a += step)
            wheel->DragEvent(at(a));
        return wheel;
    }

    void Throttle(float inValue) { world->Input().SetAxisOverride(eng::Axis::Vertical, inValue); }
    eng::Rigidbody* Body() { return boat->gameObject()->GetComponent<eng::Rigidbody>(); }
    Vec3 Position() { return boat->transform()->position(); }
    float Heading() { return boat->transform()->eulerAngles().y; }

    eng::MemoryStore store;
    std::unique_ptr<TestWorld>
        world; // made after the game's globals are reset; stepped one fixed step a frame to keep the arithmetic readable
    LevelManager* level = nullptr;
    Fishing_Operation* fishing = nullptr;
    InGameUI* ui = nullptr;
    WaterSurface* water = nullptr;
    BoatController* boat = nullptr;
};

TEST_F(BoatTest, StartSetsUpTheBodyAndTheEngineSound)
{
    MakeBoat(0.5f);
    world->FixedSteps();
    EXPECT_EQ(BoatController::instance.Get(), boat);
    eng::Rigidbody* rb = Body();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->GetMass(), 3000.0f);
    EXPECT_FLOAT_EQ(rb->GetDrag(), 0.1f);
    EXPECT_FLOAT_EQ(rb->GetAngularDrag(), 0.8f);
    EXPECT_TRUE(rb->interpolate);
    EXPECT_NEAR(glm::distance(rb->centerOfMass(), Vec3(0.0f, -0.5f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(rb->worldCenterOfMass(), rb->transform()->position() + Vec3(0.0f, -0.5f, 0.0f)), 0.0f, 0.01f);
    EXPECT_NEAR(Position().y, 0.5f, 0.01f) << "the object stays where it was put";
    auto* audio = boat->gameObject()->GetComponent<eng::AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->loop);
    EXPECT_TRUE(audio->isPlaying());
}

// Calm water, defaults: the boat settles where buoyancy carries its weight, k = 3000 / 9000.
TEST_F(BoatTest, SettlesWithItsOriginHalfAMetreAboveTheTop)
{
    for (float start : {2.0f, -1.0f}) {
        SCOPED_TRACE(start);
        MakeBoat(start);
        world->FixedSteps(1500); // 30 s
        EXPECT_NEAR(Position().y, 0.5f, 0.01f);
        EXPECT_NEAR(boat->LastStep().k, 1.0f / 3.0f, 0.005f);
        EXPECT_LT(glm::length(Body()->velocity()), 0.01f);
        EXPECT_NEAR(Position().x, 0.0f, 0.01f);
        EXPECT_NEAR(Position().z, 0.0f, 0.01f);
        eng::Destroy(boat->gameObject());
        world->FixedSteps();
    }
}

// One step of force at a given depth: the vertical change of velocity from buoyancy and gravity.
TEST_F(BoatTest, SubmergedFractionAndItsLimits)
{
    struct Case {
        float height; // origin above the top
        float k;
    };
    const Case cases[] = {
        {3.0f, 0.0f},
        {1.51f, 0.0f},
        {1.5f, 0.0f},
        {0.5f, 1.0f / 3.0f},
        {0.0f, 0.5f},
        {-1.5f, 1.0f},
        {-4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        MakeBoat(c.height, Vec3(0.0f), 10.0f); // a tall collider reaches the water from any of these heights
        world->FixedSteps(); // starts; the step records the water
        Body()->SetVelocity(Vec3(0.0f));
        Body()->MovePosition(Vec3(0.0f, c.height, 0.0f));
        world->FixedSteps();
        const BoatController::StepReport& r = boat->LastStep();
        ASSERT_TRUE(r.inWater);
        EXPECT_NEAR(r.top, 0.0f, 1e-4f);
        EXPECT_NEAR(r.k, c.k, 1e-3f);
        EXPECT_NEAR(r.dragFactor, c.k * 7.0f + 1.0f, 1e-3f) << "1 out of the water, 8 fully in";
        // Net acceleration (volume k - mass) g / mass, at rest so no drag yet.
        const float expected = (9000.0f * c.k - 3000.0f) * cG / 3000.0f * 0.02f;
        EXPECT_NEAR(Body()->velocity().y, expected * (1.0f - 0.1f * 0.02f), 0.01f);
        eng::Destroy(boat->gameObject());
        world->FixedSteps();
    }
}

TEST_F(BoatTest, ThrottleDrivesForwardAndBackward)
{
    MakeBoat(0.5f);
    world->FixedSteps(50);
    Throttle(1.0f);
    world->FixedSteps(250); // 5 s
    EXPECT_GT(Position().z, 15.0f);
    EXPECT_GT(glm::dot(Body()->velocity(), boat->transform()->forward()), 3.0f);
    EXPECT_NEAR(Position().x, 0.0f, 0.5f) << "straight ahead with the wheel centred";
    EXPECT_TRUE(boat->LastStep().motor);
    EXPECT_NEAR(glm::length(boat->LastStep().thrust), 10000.0f, 1.0f);

    Throttle(-1.0f);
    world->FixedSteps(500);
    EXPECT_LT(glm::dot(Body()->velocity(), boat->transform()->forward()), -1.0f);
}

// Bow dipped far enough that the stern's bottom is out of the water: no motor, but the rest still acts.
TEST_F(BoatTest, NoMotorWithTheSternOutOfTheWater)
{
    MakeBoat(0.0f, Vec3(40.0f, 0.0f, 0.0f)); // nose down: the stern's bottom rises to about 0.78
    MakeWheel(90.0f);
    Throttle(1.0f);
    world->FixedSteps();
    Body()->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
    world->FixedSteps();
    const BoatController::StepReport& r = boat->LastStep();
    ASSERT_TRUE(r.inWater);
    EXPECT_FALSE(r.motor);
    EXPECT_EQ(r.thrust, Vec3(0.0f));
    EXPECT_GT(r.k, 0.0f) << "buoyancy still acts";
    EXPECT_GT(glm::length(r.torque), 0.0f) << "steering still acts";
}

// The torque grows with the square of the forward speed: the same forwards and backwards, none at rest.
TEST_F(BoatTest, YawTorqueIsTheSameBothWaysAndNoneAtRest)
{
    MakeBoat(0.5f);
    SteeringWheel* wheel = MakeWheel(90.0f);
    ASSERT_NEAR(wheel->GetAngle(), 0.45f, 1e-3f);
    world->FixedSteps(2);
    auto torqueAt = [&](float inSpeed) {
        Body()->MovePosition(Vec3(0.0f, 0.5f, 0.0f));
        Body()->MoveRotation(eng::Quat(1, 0, 0, 0));
        Body()->SetVelocity(Vec3(0.0f, 0.0f, inSpeed));
        Body()->SetAngularVelocity(Vec3(0.0f));
        world->FixedSteps();
        return boat->LastStep().torque;
    };
    const Vec3 ahead = torqueAt(4.0f);
    const Vec3 astern = torqueAt(-4.0f);
    const Vec3 still = torqueAt(0.0f);
    EXPECT_NEAR(ahead.y, 0.45f * 16.0f * 45.0f, 0.5f);
    EXPECT_NEAR(glm::distance(ahead, astern), 0.0f, 1e-3f);
    EXPECT_EQ(still, Vec3(0.0f));
}

// A positive wheel turns the boat clockwise seen from above: its heading grows.
TEST_F(BoatTest, TurningTheWheelRightTurnsTheBoatClockwise)
{
    for (float degrees : {120.0f, -120.0f}) {
        SCOPED_TRACE(degrees);
        MakeBoat(0.5f);
        SteeringWheel* wheel = MakeWheel(degrees);
        Throttle(1.0f);
        world->FixedSteps(300);
        const float turned = eng::math::DeltaAngle(0.0f, Heading());
        if (degrees > 0) {
            EXPECT_GT(turned, 20.0f);
            EXPECT_GT(Position().x, 2.0f) << "off to the right";
        } else {
            EXPECT_LT(turned, -20.0f);
            EXPECT_LT(Position().x, -2.0f);
        }
        Throttle(0.0f);
        eng::Destroy(wheel->gameObject()->Parent());
        eng::Destroy(boat->gameObject());
        world->FixedSteps();
    }
}

TEST_F(BoatTest, AnchorReversesTheMotorWhileTheDragRisesTowardTen)
{
    MakeBoat(0.5f);
    world->FixedSteps(50);
    boat->isAnchorDown = true;
    Throttle(1.0f);
    float lastDrag = Body()->GetDrag();
    for (int i = 0; i < 100; ++i) {
        world->FixedSteps();
        EXPECT_GT(Body()->GetDrag(), lastDrag);
        lastDrag = Body()->GetDrag();
    }
    EXPECT_LT(glm::dot(boat->LastStep().thrust, boat->transform()->forward()), -9999.0f);
    EXPECT_LT(Position().z, -0.05f) << "pushed backwards";
    // drag_n = 10 - (10 - 0.1)(1 - 0.02 * 0.2)^n
    EXPECT_NEAR(lastDrag, 10.0f - 9.9f * std::pow(1.0f - 0.004f, 100.0f), 1e-3f);
    world->FixedSteps(5000);
    EXPECT_NEAR(Body()->GetDrag(), 10.0f, 0.01f);

    boat->isAnchorDown = false;
    world->FixedSteps();
    EXPECT_FLOAT_EQ(Body()->GetDrag(), 0.1f);
    EXPECT_GT(glm::dot(boat->LastStep().thrust, boat->transform()->forward()), 9999.0f);
}

TEST_F(BoatTest, NoControlMeansNoThrustNoSteeringAndAnIdleEngine)
{
    MakeBoat(0.5f);
    MakeWheel(150.0f);
    boat->canControl = false;
    Throttle(1.0f);
    world->FixedSteps(400);
    EXPECT_EQ(boat->LastStep().thrust, Vec3(0.0f));
    EXPECT_EQ(boat->LastStep().torque, Vec3(0.0f));
    EXPECT_NEAR(Position().z, 0.0f, 0.05f);
    EXPECT_NEAR(Heading() > 180.0f ? Heading() - 360.0f : Heading(), 0.0f, 0.5f);
    auto* audio = boat->gameObject()->GetComponent<eng::AudioSource>();
    EXPECT_FLOAT_EQ(audio->volume, 0.5f);
    EXPECT_FLOAT_EQ(audio->pitch, 0.3f);
}

TEST_F(BoatTest, EngineSoundFollowsTheThrottleAndFallsSilentAfterTheLevel)
{
    MakeBoat(0.5f);
    auto* audio = [&] {
        world->FixedSteps();
        return boat->gameObject()->GetComponent<eng::AudioSource>();
    }();
    Throttle(1.0f);
    world->FixedSteps(50);
    EXPECT_FLOAT_EQ(audio->volume, 1.0f) << "1.5 plays at full volume";
    // rpmPitch_n = 1 - (1 - 0.008)^n over the steps in water
    EXPECT_GT(audio->pitch, 0.3f);
    EXPECT_LT(audio->pitch, 1.0f);
    const float pitch = audio->pitch;
    world->FixedSteps(50);
    EXPECT_GT(audio->pitch, pitch);

    GameManager::Instance()->isGameOver = true;
    world->FixedSteps();
    EXPECT_FLOAT_EQ(audio->volume, 0.0f);
    EXPECT_TRUE(boat->LastStep().motor) << "the boat is still driven";
}

// Out of every water volume: the recorded water lasts one more step, then gravity and the body's drag alone.
TEST_F(BoatTest, OutOfTheWaterOnlyGravityActs)
{
    MakeBoat(0.5f);
    world->FixedSteps(20);
    Throttle(1.0f);
    eng::Destroy(water->gameObject());
    world->FixedSteps(3);
    EXPECT_FALSE(boat->LastStep().inWater);
    const float vy = Body()->velocity().y;
    world->FixedSteps();
    EXPECT_NEAR(Body()->velocity().y - vy * (1.0f - 0.1f * 0.02f), -cG * 0.02f, 1e-3f);
}

class EndStationTest : public BoatTest {
protected:
    void SetUp() override
    {
        eng::GameObject* end = eng::GameObject::Create("EndStation");
        end->transform()->SetPosition(Vec3(0.0f, 0.0f, 50.0f));
        auto* box = end->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(10.0f, 6.0f, 10.0f);
        // The level-complete panel shows that the level completed.
        eng::GameObject* panel = eng::GameObject::Create("LC_PopUp");
        panel->SetActive(false);
        ui->LC_PopUp = panel;
        level->TargetFishCollection = 0;
        MakeBoat(0.5f);
        world->FixedSteps(50); // settled: nearly at rest
    }
    // Puts the boat into the end point at a squared speed for one step. No force changes that speed
    // but the body's own drag: the water is gone (its last record used up first) and so is gravity.
    void ArriveAt(float inSpeedSquared)
    {
        Body()->SetUseGravity(false);
        water->gameObject()->SetActive(false);
        world->FixedSteps();
        boat->transform()->SetPosition(Vec3(0.0f, 0.5f, 50.0f));
        Body()->SetVelocity(Vec3(0.0f, 0.0f, std::sqrt(inSpeedSquared)));
        Body()->SetAngularVelocity(Vec3(0.0f));
        world->FixedSteps();
    }
    void Leave()
    {
        water->gameObject()->SetActive(true);
        boat->transform()->SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        Body()->SetVelocity(Vec3(0.0f));
        Body()->SetUseGravity(true);
        world->FixedSteps();
    }
    // Each completion pays the level's coins once and says so.
    int Completions()
    {
        int n = 0;
        for (const std::string& line : world->Engine().GetLog().Lines())
            n += line.rfind("TOTAL COINS :", 0) == 0;
        return n - mCompletionsBefore;
    }
    void ForgetCompletions()
    {
        mCompletionsBefore = 0;
        mCompletionsBefore = Completions();
        ui->LC_PopUp->SetActive(false);
    }
    int mCompletionsBefore = 0;
};

TEST_F(EndStationTest, CompletesOnlySlowWithTheCatchLandedAndTheRunNotOver)
{
    struct Case {
        float speedSquared;
        int landed, target;
        bool over;
        bool completes;
    };
    const Case cases[] = {
        {0.2f, 0, 0, false, true},
        {0.19f, 50, 40, false, true},
        {0.21f, 0, 0, false, false},
        {0.2f, 39, 40, false, false},
        {0.0f, 40, 40, false, true},
        {0.0f, 40, 40, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speedSquared << " " << c.landed << "/" << c.target << " over " << c.over);
        fishing->TotalFishCollection = c.landed;
        level->TargetFishCollection = c.target;
        GameManager::Instance()->isGameOver = c.over;
        ForgetCompletions();
        // The check reads the speed after the step, which the body's drag lowers by 0.2 %: 0.21 stays above.
        ArriveAt(c.speedSquared);
        EXPECT_EQ(Completions(), c.completes ? 1 : 0);
        EXPECT_EQ(ui->LC_PopUp->activeSelf(), c.completes);
        EXPECT_EQ(GameManager::Instance()->isGameOver, c.over || c.completes);
        Leave();
    }
}

TEST_F(EndStationTest, CompletesOnceAndSaysSo)
{
    ArriveAt(0.0f);
    world->FixedSteps(10);
    EXPECT_EQ(Completions(), 1) << "later contacts do nothing once the run is over";
    EXPECT_GT(world->CountLine("LevelComplete Here"), 0);
}

} // namespace
