// Motion of bodies: buoyancy-like forces, drag, centre of mass, torque direction,
// gravity, interpolation and bit-identical repeat runs.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestHelpers.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng::test {
namespace {

constexpr float cDt = 0.02f;
constexpr float cG = 9.81f;

WorldSettings NoGravity()
{
    WorldSettings settings;
    settings.gravity = glm::vec3(0.0f);
    return settings;
}

// A hull of height 3 in water whose top is y = 0, pushed up by volume * k * g, where k is
// the submerged fraction of the hull. Equilibrium where mass = volume * k.
struct FloatCase {
    float mass;
    float volume;
    float expectedY; // 1.5 - 3 * mass / volume
};

void PrintTo(const FloatCase& inCase, std::ostream* outStream)
{
    *outStream << "mass " << inCase.mass << ", volume " << inCase.volume;
}

class FloatingBox : public ::testing::TestWithParam<FloatCase> { };

TEST_P(FloatingBox, SettlesWhereBuoyancyCarriesTheWeight)
{
    const FloatCase c = GetParam();
    PhysicsWorld world;
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(1.5f, 1.5f, 3.0f));
    desc.mass = c.mass;
    desc.drag = 1.0f;
    desc.angularDrag = 0.8f;
    desc.centerOfMass = glm::vec3(0.0f, -0.5f, 0.0f);
    const BodyId boat = world.CreateBody(desc);

    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 p = world.GetPosition(boat);
        const float k = std::clamp((1.5f - p.y) / 3.0f, 0.0f, 1.0f);
        world.AddForceAtPosition(boat, world.GetGravity() * (-c.volume * k), p);
        world.Step();
    }
    EXPECT_NEAR(world.GetPosition(boat).y, c.expectedY, 1e-3f);
    EXPECT_NEAR(world.GetVelocity(boat).y, 0.0f, 1e-3f);
    // The push acts on a vertical line through the centre of mass: no turning.
    const glm::quat r = world.GetRotation(boat);
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingBox,
    ::testing::Values(FloatCase{3000.0f, 9000.0f, 0.5f}, FloatCase{1500.0f, 9000.0f, 1.0f}, FloatCase{6000.0f, 9000.0f, -0.5f}));

// Under a constant force F on mass m, v(n+1) = (v(n) + a dt)(1 - d dt), so the speed
// settles at a / d * (1 - d dt); drag of 1 / dt or more stops the body every step.
struct DragCase {
    float drag;
    int steps;
    float expectedSpeed;
};

void PrintTo(const DragCase& inCase, std::ostream* outStream)
{
    *outStream << "drag " << inCase.drag << ", " << inCase.steps << " steps";
}

class LinearDrag : public ::testing::TestWithParam<DragCase> { };

TEST_P(LinearDrag, ScalesVelocityAfterTheStepsForces)
{
    const DragCase c = GetParam();
    PhysicsWorld world(NoGravity());
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f));
    desc.mass = 2.0f;
    desc.drag = c.drag;
    const BodyId body = world.CreateBody(desc);
    for (int i = 0; i < c.steps; ++i) {
        world.AddForce(body, glm::vec3(10.0f, 0.0f, 0.0f)); // a = 5
        world.Step();
    }
    EXPECT_NEAR(world.GetVelocity(body).x, c.expectedSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(world.GetDrag(body), c.drag);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinearDrag,
    ::testing::Values(DragCase{1.0f, 1, 5.0f * cDt * 0.98f}, // first step
        DragCase{1.0f, 1000, 5.0f / 1.0f * 0.98f}, // steady: 4.9
        DragCase{2.0f, 1000, 5.0f / 2.0f * 0.96f}, // steady: 2.4
        DragCase{0.0f, 50, 50 * 5.0f * cDt}, // no drag: grows
        DragCase{60.0f, 10, 0.0f})); // stopped

TEST(PhysicsMotion, DraggedVelocityIsTheOneThatMovesTheBody)
{
    PhysicsWorld world(NoGravity());
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f));
    desc.drag = 10.0f;
    const BodyId body = world.CreateBody(desc);
    world.SetVelocity(body, glm::vec3(0.0f, 0.0f, 1.0f));
    world.Step();
    EXPECT_NEAR(world.GetVelocity(body).z, 0.8f, 1e-6f);
    EXPECT_NEAR(world.GetPosition(body).z, 0.8f * cDt, 1e-6f);
}

TEST(PhysicsMotion, AngularDragSettlesSpinUnderConstantTorque)
{
    PhysicsWorld world(NoGravity());
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f)); // unit cube, mass 1: inertia 1/6
    desc.angularDrag = 1.0f;
    const BodyId body = world.CreateBody(desc);
    for (int i = 0; i < 1000; ++i) {
        world.AddTorque(body, glm::vec3(0.0f, 1.0f, 0.0f));
        world.Step();
    }
    EXPECT_NEAR(world.GetAngularVelocity(body).y, 6.0f * 0.98f, 1e-3f);
}

TEST(PhysicsMotion, CenterOfMassKeepsTheVisiblePose)
{
    PhysicsWorld world(NoGravity());
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(1.0f, 2.0f, 3.0f));
    desc.rotation = AngleAxis(30.0f, glm::vec3(0.3f, 1.0f, 0.2f));
    const BodyId body = world.CreateBody(desc);
    const Aabb boundsBefore = world.GetBounds(body);

    world.SetCenterOfMass(body, glm::vec3(0.0f, -0.5f, 0.2f));
    world.Step(); // at rest: nothing may move
    const glm::vec3 p = world.GetPosition(body);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(world.GetRotation(body), desc.rotation)), 1.0f, 1e-6f);
    const glm::vec3 com = world.GetWorldCenterOfMass(body);
    const glm::vec3 expectedCom = p + desc.rotation * glm::vec3(0.0f, -0.5f, 0.2f);
    EXPECT_NEAR(glm::distance(com, expectedCom), 0.0f, 1e-5f);
    // The colliders stay where the object is.
    const Aabb boundsAfter = world.GetBounds(body);
    EXPECT_NEAR(glm::distance(boundsBefore.min, boundsAfter.min), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(boundsBefore.max, boundsAfter.max), 0.0f, 1e-5f);
}

TEST(PhysicsMotion, FallingWithAnOffsetCenterMovesTheVisiblePoseLikeTheCenter)
{
    PhysicsWorld world;
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 10.0f, 0.0f));
    desc.centerOfMass = glm::vec3(0.0f, -0.5f, 0.0f);
    const BodyId body = world.CreateBody(desc);
    const int n = 10;
    for (int i = 0; i < n; ++i)
        world.Step();
    // Semi-implicit Euler: y(n) = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(world.GetPosition(body).y, 10.0f - cG * cDt * cDt * n * (n + 1) / 2.0f, 1e-5f);
    EXPECT_NEAR(world.GetVelocity(body).y, -cG * cDt * n, 1e-5f);
}

TEST(PhysicsMotion, CenterOfMassChangesTheTurnFromAForceAtTheOrigin)
{
    auto spinAfterPush = [](glm::vec3 inCenterOfMass) {
        PhysicsWorld world(NoGravity());
        BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f));
        desc.centerOfMass = inCenterOfMass;
        const BodyId body = world.CreateBody(desc);
        world.AddForceAtPosition(body, glm::vec3(0.0f, 0.0f, 10.0f), world.GetPosition(body));
        world.Step();
        return world.GetAngularVelocity(body);
    };
    EXPECT_NEAR(glm::length(spinAfterPush(glm::vec3(0.0f))), 0.0f, 1e-6f);
    // Lever (0, 0.5, 0) x force (0, 0, 10) = torque (5, 0, 0); inertia of the unit cube 1/6.
    const glm::vec3 spin = spinAfterPush(glm::vec3(0.0f, -0.5f, 0.0f));
    EXPECT_NEAR(spin.x, 5.0f * 6.0f * cDt, 1e-4f);
    EXPECT_NEAR(spin.y, 0.0f, 1e-6f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-6f);
}

// x right, y up, z forward: a positive turn about +y takes the forward axis toward +x.
struct TurnCase {
    const char* name;
    glm::vec3 point; // where the force acts; torque case when the force is zero
    glm::vec3 force;
    glm::vec3 torque;
    float expectedSign; // of the yaw rate and of forward.x
};

void PrintTo(const TurnCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class TurnDirection : public ::testing::TestWithParam<TurnCase> { };

TEST_P(TurnDirection, FollowsTheRightHandRule)
{
    const TurnCase c = GetParam();
    PhysicsWorld world(NoGravity());
    const BodyId body = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 1.0f)));
    for (int i = 0; i < 5; ++i) {
        world.AddForceAtPosition(body, c.force, c.point);
        world.AddTorque(body, c.torque);
        world.Step();
    }
    const glm::vec3 forward = world.GetRotation(body) * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(forward.x * c.expectedSign, 0.005f) << c.name;
    EXPECT_GT(world.GetAngularVelocity(body).y * c.expectedSign, 0.0f) << c.name;
    EXPECT_NEAR(world.GetAngularVelocity(body).x, 0.0f, 1e-6f) << c.name;
    // Wherever it acts, a force moves the centre of mass by F / m.
    EXPECT_NEAR(world.GetVelocity(body).x, c.force.x * 5 * cDt, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnDirection,
    ::testing::Values(TurnCase{"BowPushedRight", {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 1.0f},
        TurnCase{"BowPushedLeft", {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}, -1.0f},
        TurnCase{"SternPushedRight", {0, 0, -1}, {1, 0, 0}, {0, 0, 0}, -1.0f},
        TurnCase{"TorqueAboutPlusY", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1.0f},
        TurnCase{"TorqueAboutMinusY", {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, -1.0f}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST(PhysicsMotion, ForcesActForOneStepOnly)
{
    PhysicsWorld world(NoGravity());
    const BodyId body = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    world.AddForce(body, glm::vec3(1.0f, 0.0f, 0.0f));
    world.AddForce(body, glm::vec3(1.0f, 0.0f, 0.0f)); // forces of one step add up
    world.Step();
    world.Step();
    EXPECT_NEAR(world.GetVelocity(body).x, 2.0f * cDt, 1e-6f);
}

TEST(PhysicsMotion, BodyAtRestForLongStillAnswersAForce)
{
    PhysicsWorld world;
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f)));
    const BodyId box = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 1.0f, 0.0f)));
    for (int i = 0; i < 300; ++i) // 6 s: longer than Bullet waits before putting bodies to sleep
        world.Step();
    const float restY = world.GetPosition(box).y;
    world.AddForce(box, glm::vec3(0.0f, 200.0f, 0.0f));
    world.Step();
    EXPECT_GT(world.GetPosition(box).y, restY + 0.01f);
}

TEST(PhysicsMotion, GravityCanChangeAndBeSwitchedOffPerBody)
{
    PhysicsWorld world;
    EXPECT_FLOAT_EQ(world.GetGravity().y, -9.81f);
    const BodyId falling = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    BodyDesc floatingDesc = BoxBody(BodyType::Dynamic, glm::vec3(5.0f, 0.0f, 0.0f));
    floatingDesc.useGravity = false;
    const BodyId floating = world.CreateBody(floatingDesc);
    world.SetGravity(glm::vec3(0.0f, -1.0f, 0.0f));
    world.Step();
    EXPECT_NEAR(world.GetVelocity(falling).y, -1.0f * cDt, 1e-6f);
    EXPECT_EQ(world.GetVelocity(floating).y, 0.0f);
    EXPECT_EQ(world.GetPosition(floating).y, 0.0f);
}

TEST(PhysicsMotion, InterpolatedPoseLiesBetweenTheLastTwoSteps)
{
    PhysicsWorld world(NoGravity());
    const BodyId body = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    world.SetVelocity(body, glm::vec3(1.0f, 0.0f, 0.0f));
    world.SetAngularVelocity(body, glm::vec3(0.0f, 2.0f, 0.0f));
    world.Step();
    const glm::vec3 before = world.GetPosition(body);
    const glm::quat rotationBefore = world.GetRotation(body);
    world.Step();
    const glm::vec3 after = world.GetPosition(body);
    const glm::quat rotationAfter = world.GetRotation(body);

    glm::vec3 p;
    glm::quat r;
    world.GetInterpolatedPose(body, 0.5f, p, r);
    EXPECT_NEAR(glm::distance(p, (before + after) * 0.5f), 0.0f, 1e-6f);
    const glm::quat half = glm::slerp(rotationBefore, rotationAfter, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(r, half)), 1.0f, 1e-6f);
    EXPECT_GT(std::abs(glm::dot(r, rotationAfter)), std::abs(glm::dot(rotationBefore, rotationAfter)));
    world.GetInterpolatedPose(body, 0.0f, p, r);
    EXPECT_EQ(p, before);
    world.GetInterpolatedPose(body, 1.0f, p, r);
    EXPECT_EQ(p, after);

    // A pose that is set is a jump, not a glide.
    world.SetPose(body, glm::vec3(10.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.GetInterpolatedPose(body, 0.25f, p, r);
    EXPECT_EQ(p, glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST(PhysicsMotion, KinematicBodyFollowsItsPoseAndPushesDynamicOnes)
{
    PhysicsWorld world(NoGravity());
    const BodyId pusher = world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(-2.0f, 0.0f, 0.0f)));
    const BodyId crate = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    for (int i = 1; i <= 50; ++i) {
        world.SetPose(pusher, glm::vec3(-2.0f + 0.05f * i, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        world.Step();
        EXPECT_NEAR(world.GetPosition(pusher).x, -2.0f + 0.05f * i, 1e-6f);
    }
    EXPECT_NEAR(world.GetVelocity(pusher).x, 0.05f / cDt, 1e-3f);
    EXPECT_GT(world.GetPosition(crate).x, 0.3f);
    EXPECT_GT(world.GetPosition(crate).x, world.GetPosition(pusher).x + 0.9f);
}

// Contacts are detected once per step while nothing solid is placed; whatever is placed between
// steps (a rock moved, a crate put down, a body added) counts in the very next solve. A crate at
// rest on a slab is pushed up in the step its slab is raised into it; one put into the slab is
// pushed out in the step it is put there; a slab made under a resting crate holds it at once.
TEST(PhysicsMotion, WhatIsPlacedBetweenStepsCountsInTheNextSolve)
{
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, BodyId inSlab, BodyId inCrate)> place;
    };
    const std::vector<Case> cases = {
        {"slab raised into the crate",
            [](PhysicsWorld& w, BodyId slab, BodyId) { w.SetPose(slab, glm::vec3(0.0f, 0.2f, 0.0f), glm::quat(1, 0, 0, 0)); }},
        {"crate put into the slab",
            [](PhysicsWorld& w, BodyId, BodyId crate) {
                w.SetPose(crate, w.GetPosition(crate) - glm::vec3(0.0f, 0.2f, 0.0f), glm::quat(1, 0, 0, 0));
            }},
        {"second slab made inside the crate",
            [](PhysicsWorld& w, BodyId, BodyId) {
                w.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(3.0f, 0.5f, 3.0f)));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        const BodyId slab = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(3.0f, 0.5f, 3.0f)));
        const BodyId crate = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 1.0f, 0.0f)));
        for (int i = 0; i < 100; ++i)
            world.Step();
        ASSERT_NEAR(world.GetPosition(crate).y, 1.0f, 0.02f) << "at rest on the slab";
        ASSERT_NEAR(world.GetVelocity(crate).y, 0.0f, 0.05f);
        c.place(world, slab, crate);
        const float before = world.GetPosition(crate).y;
        world.Step();
        EXPECT_GT(world.GetPosition(crate).y, before + 0.01f) << "pushed out of the overlap in the same step";
    }
}

TEST(PhysicsMotion, KinematicBodyMovedWhileDisabledArrivesWithoutSpeed)
{
    PhysicsWorld world(NoGravity());
    const BodyId mover = world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(-20.0f, 0.0f, 0.0f)));
    world.Step();
    world.SetEnabled(mover, false);
    world.SetPose(mover, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.SetEnabled(mover, true);
    world.Step();
    EXPECT_EQ(world.GetVelocity(mover), glm::vec3(0.0f));
}

// The same calls in the same order must give the same bits, run after run.
struct Recording {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<uint32_t> events;
};

Recording RunScript()
{
    PhysicsWorld world;
    Recording out;
    BodyDesc boatDesc = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(1.5f, 1.5f, 3.0f));
    boatDesc.mass = 3000.0f;
    boatDesc.drag = 0.1f;
    boatDesc.angularDrag = 0.8f;
    boatDesc.centerOfMass = glm::vec3(0.0f, -0.5f, 0.0f);
    const BodyId boat = world.CreateBody(boatDesc);
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(50.0f, 2.0f, 50.0f), true));
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(4.0f, 0.0f, 12.0f), glm::vec3(1.0f, 2.0f, 1.0f)));
    const BodyId shark
        = world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(-8.0f, -1.0f, 5.0f), glm::vec3(0.4f, 0.4f, 1.2f), true));
    for (int i = 0; i < 400; ++i) {
        const float t = float(i) * cDt;
        const glm::vec3 p = world.GetPosition(boat);
        const glm::quat r = world.GetRotation(boat);
        const float k = std::clamp((1.5f - p.y) / 3.0f, 0.0f, 1.0f);
        const glm::vec3 bias(0.1f * std::sin(1.3f * t), 0.0f, 0.05f * std::sin(0.3f * t));
        world.AddForceAtPosition(boat, world.GetGravity() * (-9000.0f * k), p + r * bias);
        world.AddForceAtPosition(boat, r * glm::vec3(0.0f, 0.0f, 8000.0f), p + r * glm::vec3(0.0f, -1.5f, -3.0f));
        world.AddTorque(boat, r * glm::vec3(0.0f, 2000.0f * std::sin(0.5f * t), 0.0f));
        world.SetPose(shark, glm::vec3(-8.0f + 0.1f * float(i), -1.0f, 5.0f), AngleAxis(float(i), glm::vec3(0, 1, 0)));
        world.Step();
        out.positions.push_back(world.GetPosition(boat));
        out.rotations.push_back(world.GetRotation(boat));
        for (const TriggerPair& pair : world.TriggerPairs())
            out.events.push_back(pair.trigger.index * 1000 + pair.other.index * 10 + (pair.entered ? 1 : 0));
        for (const ContactBegin& contact : world.ContactBegins())
            out.events.push_back(100000 + contact.a.index * 1000 + contact.b.index);
    }
    return out;
}

TEST(PhysicsMotion, SameScriptGivesBitIdenticalResults)
{
    const Recording first = RunScript();
    const Recording second = RunScript();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    EXPECT_EQ(0, std::memcmp(first.positions.data(), second.positions.data(), first.positions.size() * sizeof(glm::vec3)));
    EXPECT_EQ(0, std::memcmp(first.rotations.data(), second.rotations.data(), first.rotations.size() * sizeof(glm::quat)));
    EXPECT_EQ(first.events, second.events);
    // The script does something: the boat moves and meets the water and the shark.
    EXPECT_GT(glm::distance(first.positions.front(), first.positions.back()), 1.0f);
    EXPECT_FALSE(first.events.empty());
}

} // namespace
} // namespace eng::test
