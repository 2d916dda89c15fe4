// Trigger overlaps and contact begins as the engine's callbacks will see them, step by step.
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestHelpers.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng::test {
namespace {

WorldSettings NoGravity()
{
    WorldSettings settings;
    settings.gravity = glm::vec3(0.0f);
    return settings;
}

std::optional<TriggerPair> FindPair(const PhysicsWorld& inWorld, BodyId inA, BodyId inB)
{
    for (const TriggerPair& pair : inWorld.TriggerPairs())
        if ((pair.trigger == inA && pair.other == inB) || (pair.trigger == inB && pair.other == inA))
            return pair;
    return std::nullopt;
}

// A unit box passes through another unit box at 0.1 per step, from x = -5.05: they overlap
// while |x| < 1, which is 20 steps.
struct PassCase {
    const char* name;
    BodyType moverType;
    bool moverTrigger;
    BodyType targetType;
    bool targetTrigger;
};

void PrintTo(const PassCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

class TriggerPass : public ::testing::TestWithParam<PassCase> { };

TEST_P(TriggerPass, EntersOnceStaysEveryStepThenEnds)
{
    const PassCase c = GetParam();
    PhysicsWorld world(NoGravity());
    const BodyId target = world.CreateBody(BoxBody(c.targetType, glm::vec3(0.0f), glm::vec3(0.5f), c.targetTrigger));
    const BodyId mover = world.CreateBody(BoxBody(c.moverType, glm::vec3(-5.05f, 0.0f, 0.0f), glm::vec3(0.5f), c.moverTrigger));
    if (c.moverType == BodyType::Dynamic)
        world.SetVelocity(mover, glm::vec3(5.0f, 0.0f, 0.0f));

    std::vector<int> overlapSteps;
    int enters = 0;
    for (int i = 1; i <= 100; ++i) {
        if (c.moverType == BodyType::Kinematic)
            world.SetPose(mover, glm::vec3(-5.05f + 0.1f * float(i), 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
        world.Step();
        EXPECT_TRUE(world.ContactBegins().empty()) << c.name;
        const auto pair = FindPair(world, target, mover);
        if (!pair)
            continue;
        // The trigger of the pair; when both are, the one with the lower index (the target).
        EXPECT_EQ(pair->trigger, c.targetTrigger ? target : mover) << c.name;
        if (pair->entered) {
            ++enters;
            EXPECT_TRUE(overlapSteps.empty()) << c.name << ": entered after the overlap began";
        }
        overlapSteps.push_back(i);
    }
    EXPECT_EQ(enters, 1) << c.name;
    ASSERT_EQ(overlapSteps.size(), 20u) << c.name;
    // After step 41 the mover is at x = -0.95: events describe the poses a step ends with.
    EXPECT_EQ(overlapSteps.front(), 41) << c.name;
    EXPECT_EQ(overlapSteps.back() - overlapSteps.front(), 19) << c.name << ": the overlap was interrupted";
    EXPECT_EQ(world.TriggerPairs().size(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerPass,
    ::testing::Values(PassCase{"DynamicThroughStaticTrigger", BodyType::Dynamic, false, BodyType::Static, true},
        PassCase{"KinematicTriggerThroughKinematicTrigger", BodyType::Kinematic, true, BodyType::Kinematic, true},
        PassCase{"KinematicTriggerThroughDynamic", BodyType::Kinematic, true, BodyType::Dynamic, false},
        PassCase{"KinematicTriggerThroughStaticTrigger", BodyType::Kinematic, true, BodyType::Static, true},
        PassCase{"KinematicThroughStaticTrigger", BodyType::Kinematic, false, BodyType::Static, true},
        PassCase{"DynamicTriggerThroughStatic", BodyType::Dynamic, true, BodyType::Static, false}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST(PhysicsEvents, StaticAndKinematicSolidsDoNotMeet)
{
    PhysicsWorld world(NoGravity());
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f)));
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(0.5f), true));
    world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(0.0f, 0.5f, 0.0f)));
    world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(0.0f, 0.0f, 0.5f)));
    for (int i = 0; i < 3; ++i) {
        world.Step();
        // Only the kinematic solids reach the static trigger; static-static and solid-solid pairs stay silent.
        EXPECT_EQ(world.TriggerPairs().size(), 2u);
        EXPECT_TRUE(world.ContactBegins().empty());
    }
}

TEST(PhysicsEvents, DisabledBodiesGiveNoEventsAndEnterAgainWhenBack)
{
    PhysicsWorld world(NoGravity());
    const BodyId zone = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(2.0f), true));
    const BodyId boat = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));

    auto stepAndRead = [&]() {
        world.Step();
        return FindPair(world, zone, boat);
    };
    ASSERT_TRUE(stepAndRead().has_value());
    EXPECT_FALSE(stepAndRead()->entered);

    world.SetEnabled(boat, false);
    EXPECT_FALSE(world.IsEnabled(boat));
    world.AddForce(boat, glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_FALSE(stepAndRead().has_value());
    EXPECT_EQ(world.GetVelocity(boat), glm::vec3(0.0f));
    world.SetEnabled(boat, true);
    auto back = stepAndRead();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->entered);
    EXPECT_EQ(world.GetVelocity(boat), glm::vec3(0.0f)); // the force given while disabled is gone

    world.SetEnabled(zone, false);
    EXPECT_TRUE(world.TriggerPairs().size() == 1u); // the last step's events stay readable
    EXPECT_FALSE(stepAndRead().has_value());
    // Off and on between two steps still counts as a new overlap.
    world.SetEnabled(zone, true);
    ASSERT_TRUE(stepAndRead().has_value());
    world.SetEnabled(zone, false);
    world.SetEnabled(zone, true);
    back = stepAndRead();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->entered);
}

TEST(PhysicsEvents, DisabledDynamicBodyDoesNotFall)
{
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 5.0f, 0.0f)));
    world.SetEnabled(body, false);
    for (int i = 0; i < 10; ++i)
        world.Step();
    EXPECT_EQ(world.GetPosition(body), glm::vec3(0.0f, 5.0f, 0.0f));
    world.SetEnabled(body, true);
    world.Step();
    EXPECT_LT(world.GetPosition(body).y, 5.0f);
}

// A box dropped on a slab (top at y = 0.5); a is the body with the lower index, and the
// normal points from b to a.
class DroppedBox : public ::testing::TestWithParam<bool> { };

TEST_P(DroppedBox, BeginsOneContactWithPointAndNormalOnTheSlab)
{
    const bool slabFirst = GetParam();
    PhysicsWorld world;
    const BodyDesc slabDesc = BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f));
    const BodyDesc boxDesc = BoxBody(BodyType::Dynamic, glm::vec3(0.2f, 3.0f, -0.3f));
    BodyId slab, box;
    if (slabFirst) {
        slab = world.CreateBody(slabDesc);
        box = world.CreateBody(boxDesc);
    } else {
        box = world.CreateBody(boxDesc);
        slab = world.CreateBody(slabDesc);
    }

    std::vector<ContactBegin> begins;
    for (int i = 0; i < 200; ++i) {
        world.Step();
        EXPECT_TRUE(world.TriggerPairs().empty());
        begins.insert(begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
    ASSERT_EQ(begins.size(), 1u) << "a resting box must not begin its contact again";
    const ContactBegin& contact = begins[0];
    EXPECT_EQ(contact.a, slabFirst ? slab : box);
    EXPECT_EQ(contact.b, slabFirst ? box : slab);
    // On b's surface: the slab's top, or the falling box's bottom up to one step's fall below it.
    EXPECT_LE(contact.point.y, 0.51f);
    EXPECT_GE(contact.point.y, slabFirst ? 0.5f - 0.15f : 0.49f);
    EXPECT_NEAR(contact.point.x, 0.2f, 0.55f);
    EXPECT_NEAR(contact.point.z, -0.3f, 0.55f);
    EXPECT_NEAR(contact.normal.y, slabFirst ? -1.0f : 1.0f, 1e-3f);
    // Along the normal by the separation lies a's surface: the other face of the touch.
    EXPECT_LE(contact.separation, 0.0f);
    const float onA = (contact.point + contact.normal * contact.separation).y;
    EXPECT_LE(onA, 0.51f);
    EXPECT_GE(onA, slabFirst ? 0.49f : 0.5f - 0.15f);
    EXPECT_NEAR(world.GetPosition(box).y, 1.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DroppedBox, ::testing::Bool(), [](const auto& inInfo) { return inInfo.param ? "SlabFirst" : "BoxFirst"; });

TEST(PhysicsEvents, CompoundBodyBeginsOneContactPerPair)
{
    PhysicsWorld world;
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f)));
    BodyDesc raft = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 2.0f, 0.0f));
    raft.shapes = {Box(glm::vec3(0.5f), glm::vec3(-1.0f, 0.0f, 0.0f)), Box(glm::vec3(0.5f), glm::vec3(1.0f, 0.0f, 0.0f))};
    world.CreateBody(raft);
    size_t begins = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        begins += world.ContactBegins().size();
    }
    EXPECT_EQ(begins, 1u);
}

// Events name the shape of a several-shape body that touched, by its place in the description
// (a shape left out for bad data keeps the others' places). A raft tilted onto one float touches a
// trigger and then the ground with that float only.
TEST(PhysicsEvents, EventsNameTheShapeThatTouched)
{
    PhysicsWorld world;
    const BodyId ground = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f)));
    const BodyId mist = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(1.0f, 1.2f, 0.0f), glm::vec3(0.3f), true));
    BodyDesc raft = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 2.0f, 0.0f));
    ShapeDesc broken = Box(glm::vec3(0.5f));
    broken.center = glm::vec3(std::numeric_limits<float>::quiet_NaN());
    // Floats at x = -1 (place 1) and x = +1, lower (place 2): the right one touches first.
    raft.shapes
        = {broken, Box(glm::vec3(0.5f), glm::vec3(-1.0f, 0.0f, 0.0f)), Box(glm::vec3(0.5f), glm::vec3(1.0f, -0.4f, 0.0f))};
    const BodyId body = world.CreateBody(raft);
    std::optional<TriggerPair> inMist;
    std::optional<ContactBegin> landed;
    for (int i = 0; i < 100 && !landed; ++i) {
        world.Step();
        if (const auto pair = FindPair(world, mist, body); pair && !inMist)
            inMist = pair;
        if (!world.ContactBegins().empty())
            landed = world.ContactBegins().front();
    }
    ASSERT_TRUE(inMist.has_value());
    EXPECT_EQ(inMist->trigger, mist);
    EXPECT_EQ(inMist->triggerShape, 0);
    EXPECT_EQ(inMist->otherShape, 2);
    ASSERT_TRUE(landed.has_value());
    EXPECT_EQ(landed->a, ground);
    EXPECT_EQ(landed->shapeA, 0);
    EXPECT_EQ(landed->b, body);
    EXPECT_EQ(landed->shapeB, 2);
}

TEST(PhysicsEvents, SolidMadeTriggerLetsBodiesThroughAndReportsThem)
{
    PhysicsWorld world;
    const BodyId water = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.5f, 5.0f)));
    const BodyId box = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 1.5f, 0.0f)));
    world.SetTrigger(water, true);
    EXPECT_TRUE(world.IsTrigger(water));
    int overlaps = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        EXPECT_TRUE(world.ContactBegins().empty());
        if (FindPair(world, water, box))
            ++overlaps;
    }
    EXPECT_GT(overlaps, 3);
    EXPECT_LT(world.GetPosition(box).y, -2.0f);
}

TEST(PhysicsEvents, DestroyingABodyInAnOverlapEndsIt)
{
    PhysicsWorld world(NoGravity());
    const BodyId zone = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(2.0f), true));
    const BodyId first = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    world.Step();
    world.Step();
    ASSERT_TRUE(FindPair(world, zone, first).has_value());

    // The freed slot is reused at once; its overlap is a new one, not the old one going on.
    world.DestroyBody(first);
    const BodyId second = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    ASSERT_EQ(second.index, first.index);
    world.Step();
    const auto pair = FindPair(world, zone, second);
    ASSERT_TRUE(pair.has_value());
    EXPECT_TRUE(pair->entered);

    world.DestroyBody(second);
    world.Step();
    EXPECT_TRUE(world.TriggerPairs().empty());
}

// A trigger carried by a moving body (the catch net under the boat) is where its body ended the
// step when that step's overlaps are read, not where it began it. The boat moves 0.5 per step
// from x = 0 with the net 2 ahead; the gate (half size 0.5) at x = 12.25 overlaps the net (half
// size 0.5) while |x_net - 12.25| < 1: net at 2 + 0.5 n, so steps 19 to 22 (one step behind would be 20 to 23).
TEST(PhysicsEvents, AttachedTriggerFollowsItsBodyWithinTheStep)
{
    PhysicsWorld world(NoGravity());
    const BodyId gate = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(12.25f, 0.0f, 0.0f), glm::vec3(0.5f), true));
    const BodyId boat = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 5.0f, 0.0f)));
    const BodyId net = world.CreateBody(BoxBody(BodyType::Kinematic, glm::vec3(0.0f), glm::vec3(0.5f), true));
    const glm::quat turned = AngleAxis(90.0f, {0, 1, 0});
    // The net's offset is in the boat's frame: the boat faces +x after its turn, so "ahead" is +z there.
    world.SetPose(boat, glm::vec3(0.0f), turned);
    world.Attach(net, boat, glm::vec3(0.0f, 0.0f, 2.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.GetParent(net), boat);
    EXPECT_NEAR(world.GetPosition(net).x, 2.0f, 1e-5f) << "it goes to its offset at once";
    world.SetVelocity(boat, glm::vec3(25.0f, 0.0f, 0.0f));

    std::vector<int> steps;
    for (int n = 1; n <= 30; ++n) {
        world.Step();
        const glm::vec3 boatAt = world.GetPosition(boat);
        ASSERT_NEAR(glm::length(world.GetPosition(net) - (boatAt + world.GetRotation(boat) * glm::vec3(0, 0, 2))), 0.0f, 1e-5f)
            << "step " << n;
        EXPECT_NEAR(world.GetBounds(net).Center().x, boatAt.x + 2.0f, 1e-4f) << "step " << n;
        if (FindPair(world, gate, net))
            steps.push_back(n);
    }
    EXPECT_EQ(steps, (std::vector<int>{19, 20, 21, 22}));

    // Drawn between steps like its parent; a jump of the parent carries it along.
    glm::vec3 drawn;
    glm::quat drawnRotation;
    world.GetInterpolatedPose(net, 0.5f, drawn, drawnRotation);
    EXPECT_NEAR(drawn.x, 2.0f + 0.5f * 29.5f, 1e-4f);
    world.SetPose(boat, glm::vec3(-10.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(glm::length(world.GetPosition(net) - glm::vec3(-10.0f, 0.0f, 2.0f)), 0.0f, 1e-5f);

    // A follower cannot carry its own parent; after Detach, or once its parent is gone, it stays put.
    world.Attach(boat, net, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(world.GetParent(boat).IsNull() == false) << "refused: the boat would follow its own follower";
    world.Detach(net);
    EXPECT_TRUE(world.GetParent(net).IsNull());
    world.Step();
    EXPECT_NEAR(world.GetPosition(net).x, -10.0f, 1e-5f);
    world.Attach(net, boat, glm::vec3(1.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    world.DestroyBody(boat);
    EXPECT_TRUE(world.GetParent(net).IsNull());
    const glm::vec3 left = world.GetPosition(net);
    world.Step();
    EXPECT_EQ(world.GetPosition(net), left);
}

} // namespace
} // namespace eng::test
