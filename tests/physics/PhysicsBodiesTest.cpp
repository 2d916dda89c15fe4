// Bodies: checked ids across destruction, collider bounds, kind changes and bad input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestHelpers.h"
#include "platform/base/Report.h"
#include "platform/physics/world/PhysicsWorld.h"

namespace eng::test {
namespace {

// Drives PhysicsWorld directly through body ids, with no engine objects around it. Each test
// builds its own world, creates bodies from descriptions, and reads state back either at once, for
// what must hold without a step, or after a number of steps. The small builders in the middle make
// the shapes and descriptions that the bounds table and the bad input test share. The one thing
// that outlives a test is the report state, which the bad input test resets and hands back.
TEST(PhysicsBodies, DestroyedIdsReadAsInvalidEvenWhenTheSlotIsReused)
{
    PhysicsWorld world;
    EXPECT_TRUE(BodyId{}.IsNull());
    EXPECT_FALSE(world.IsValid(BodyId{}));
    BodyDesc desc = BoxBody(BodyType::Dynamic, glm::vec3(1.0f, 2.0f, 3.0f));
    desc.userData = 42;
    const BodyId first = world.CreateBody(desc);
    const BodyId keeper = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f, -5.0f, 0.0f)));
    EXPECT_TRUE(world.IsValid(first));
    EXPECT_EQ(world.GetUserData(first), 42u);
    EXPECT_EQ(world.GetBodyCount(), 2u);

    world.DestroyBody(first);
    world.DestroyBody(first); // twice is harmless
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_EQ(world.GetBodyCount(), 1u);
    const BodyId reused = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    // The slot is taken again, yet the two ids compare unequal, so an index alone does not
    // identify a body.
    EXPECT_EQ(reused.index, first.index);
    EXPECT_NE(reused, first);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(keeper));

    // A stale id reaches nothing and reads as zero values.
    world.AddForce(first, glm::vec3(1000.0f));
    world.SetPose(first, glm::vec3(9.0f), glm::quat(1, 0, 0, 0));
    world.Step();
    EXPECT_EQ(world.GetPosition(first), glm::vec3(0.0f));
    EXPECT_EQ(world.GetUserData(first), 0u);
    EXPECT_EQ(world.GetMass(first), 0.0f);
    // Had the stale force or pose reached the new body in that slot, x would have moved away from
    // 0.
    EXPECT_NEAR(world.GetPosition(reused).x, 0.0f, 1e-6f);
    // One step of gravity: the speed becomes -9.81 * 0.02 = -0.1962 first, and the body then moves
    // by that speed * 0.02, about -0.0039.
    EXPECT_NEAR(world.GetPosition(reused).y, -9.81f * 0.02f * 0.02f, 1e-6f);
}

TEST(PhysicsBodies, ManyBodiesCreatedAndDestroyedInAnyOrderKeepTheRestWorking)
{
    PhysicsWorld world;
    std::vector<BodyId> ids;
    for (int i = 0; i < 40; ++i) {
        // The type repeats every 3 bodies and the trigger flag every 4, so 12 bodies in a row
        // cover every mix of the two.
        const BodyType type = i % 3 == 0 ? BodyType::Static : (i % 3 == 1 ? BodyType::Dynamic : BodyType::Kinematic);
        BodyDesc desc = BoxBody(type, glm::vec3(float(i % 5), float(i / 5), 0.0f), glm::vec3(0.4f), i % 4 == 0);
        desc.shapes.push_back(Box(glm::vec3(0.2f), glm::vec3(0.0f, 0.5f, 0.0f)));
        ids.push_back(world.CreateBody(desc));
    }
    for (int step = 0; step < 20; ++step) {
        // 7 shares no factor with 40, so the 20 steps hit 20 different bodies (0, 7, 14, 21, 28,
        // 35, 2, ...) and 20 remain.
        world.DestroyBody(ids[size_t((step * 7) % 40)]);
        world.Step();
    }
    size_t alive = 0;
    for (BodyId id : ids)
        alive += world.IsValid(id) ? 1 : 0;
    EXPECT_EQ(alive, world.GetBodyCount());
    EXPECT_GE(alive, 20u);
    // The last destruction came before the last step, so that step's pairs may name living bodies
    // only.
    for (const TriggerPair& pair : world.TriggerPairs()) {
        EXPECT_TRUE(world.IsValid(pair.trigger));
        EXPECT_TRUE(world.IsValid(pair.other));
    }
}

// One body and the world-space box it must report. The tolerance is per case because a body
// without shapes must give its position exactly.
struct BoundsCase {
    const char* name;
    BodyDesc desc;
    glm::vec3 expectedMin;
    glm::vec3 expectedMax;
    float tolerance;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BoundsCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

ShapeDesc Sphere(float inRadius)
{
    ShapeDesc shape;
    shape.type = ShapeType::Sphere;
    shape.radius = inRadius;
    return shape;
}

// The height includes both caps: radius 0.5 and height 3 reach from -1.5 to 1.5 along x.
ShapeDesc CapsuleX(float inRadius, float inHeight)
{
    ShapeDesc shape;
    shape.type = ShapeType::Capsule;
    shape.radius = inRadius;
    shape.height = inHeight;
    shape.axis = 0;
    return shape;
}

// A corner at the origin with edges of 2, 3 and 4 along x, y and z, so mixed-up axes would show in
// the bounds. The bad input test damages copies of its index list.
ShapeDesc Tetrahedron()
{
    ShapeDesc shape;
    shape.type = ShapeType::Mesh;
    shape.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    shape.indices = {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3};
    return shape;
}

BodyDesc With(BodyType inType, glm::vec3 inPosition, glm::quat inRotation, std::vector<ShapeDesc> inShapes,
    glm::vec3 inCenterOfMass = glm::vec3(0.0f))
{
    BodyDesc desc;
    desc.type = inType;
    desc.position = inPosition;
    desc.rotation = inRotation;
    desc.shapes = std::move(inShapes);
    desc.centerOfMass = inCenterOfMass;
    return desc;
}

// The same tetrahedron appears as a static mesh and as a dynamic hull, which differ by the margin.
// The offset centre of mass must leave the bounds where the box is.
std::vector<BoundsCase> BoundsCases()
{
    // glm takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    const glm::quat quarterY = AngleAxis(90.0f, glm::vec3(0, 1, 0));
    // Boxes are given by half sizes. The quarter turn about y swaps x and z, so {1, 2, 3} becomes
    // {3, 2, 1} and, around x = 10, spans 7 to 13.
    return {
        {"TurnedBox", With(BodyType::Static, {10, 0, 0}, quarterY, {Box({1, 2, 3})}), {7, -2, -1}, {13, 2, 1}, 1e-4f},
        {"Sphere", With(BodyType::Dynamic, {0, 5, 0}, none, {Sphere(2)}), {-2, 3, -2}, {2, 7, 2}, 1e-4f},
        {"CapsuleAlongX", With(BodyType::Kinematic, {0, 0, 0}, none, {CapsuleX(0.5f, 3)}), {-1.5f, -0.5f, -0.5f},
            {1.5f, 0.5f, 0.5f}, 1e-4f},
        {"StaticMesh", With(BodyType::Static, {1, 1, 1}, none, {Tetrahedron()}), {1, 1, 1}, {3, 4, 5}, 1e-4f},
        // A hull keeps Bullet's collision margin (0.04) around it.
        {"DynamicHull", With(BodyType::Dynamic, {1, 1, 1}, none, {Tetrahedron()}), {0.96f, 0.96f, 0.96f}, {3.04f, 4.04f, 5.04f},
            1e-4f},
        {"TwoPlacedBoxes",
            With(BodyType::Static, {0, 0, 0}, none, {Box({0.5f, 0.5f, 0.5f}, {-2, 0, 0}), Box({0.5f, 1, 0.5f}, {2, 0, 0})}),
            {-2.5f, -1, -0.5f}, {2.5f, 1, 0.5f}, 1e-4f},
        {"OffsetCenterOfMass", With(BodyType::Dynamic, {0, 1, 0}, none, {Box({1, 1, 1})}, {0, -0.5f, 0}), {-1, 0, -1}, {1, 2, 1},
            1e-4f},
        {"NoShapes", With(BodyType::Dynamic, {3, 4, 5}, none, {}), {3, 4, 5}, {3, 4, 5}, 0.0f},
    };
}

class Bounds : public ::testing::TestWithParam<BoundsCase> { };

TEST_P(Bounds, CoverTheCollidersInWorldSpace)
{
    const BoundsCase& c = GetParam();
    PhysicsWorld world;
    // Read without a step, so the bounds must be right as soon as the body exists.
    const Aabb bounds = world.GetBounds(world.CreateBody(c.desc));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(bounds.min[i], c.expectedMin[i], c.tolerance) << c.name << " axis " << i;
        EXPECT_NEAR(bounds.max[i], c.expectedMax[i], c.tolerance) << c.name << " axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Bounds, ::testing::ValuesIn(BoundsCases()), [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST(PhysicsBodies, BoundsFollowAStaticBodyThatIsMoved)
{
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(1.0f)));
    world.SetPose(body, glm::vec3(5.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    // The centre at 5 less the half size of 1, again before any step.
    EXPECT_NEAR(world.GetBounds(body).min.x, 4.0f, 1e-5f);
    // A box dropped where the body now is lands on it.
    const BodyId box = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(5.0f, 2.0f, 0.0f)));
    for (int i = 0; i < 100; ++i)
        world.Step();
    // The moved body's top is at y = 1 and the box's half size is 0.5, so it rests at 1.5. At its
    // old place the body would reach only to x = 1 and the box would fall past it.
    EXPECT_NEAR(world.GetPosition(box).y, 1.5f, 0.05f);
}

TEST(PhysicsBodies, ChangingTheTypeKeepsPoseAndStartsMotion)
{
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f, 3.0f, 0.0f)));
    // Set while the body is static; the value must survive until it turns dynamic.
    world.SetMass(body, 5.0f);
    world.Step();
    EXPECT_EQ(world.GetPosition(body).y, 3.0f);
    world.SetType(body, BodyType::Dynamic);
    EXPECT_EQ(world.GetType(body), BodyType::Dynamic);
    EXPECT_EQ(world.GetMass(body), 5.0f);
    world.Step();
    EXPECT_LT(world.GetPosition(body).y, 3.0f);
    // The body is falling at this point. Turning kinematic must stop that motion, so the next step
    // leaves y exactly as it was.
    world.SetType(body, BodyType::Kinematic);
    const float y = world.GetPosition(body).y;
    world.Step();
    EXPECT_EQ(world.GetPosition(body).y, y);
}

TEST(PhysicsBodies, MassSetsTheResponseToAForce)
{
    WorldSettings settings;
    settings.gravity = glm::vec3(0.0f);
    PhysicsWorld world(settings);
    const BodyId body = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f)));
    world.SetMass(body, 4.0f);
    world.AddForce(body, glm::vec3(8.0f, 0.0f, 0.0f));
    world.Step();
    // 8 / 4 gives an acceleration of 2, and one step of 0.02 turns that into a speed of 0.04.
    EXPECT_NEAR(world.GetVelocity(body).x, 2.0f * 0.02f, 1e-6f);
}

TEST(PhysicsBodies, BadInputIsReportedOnceAndGivesSafeValues)
{
    std::vector<std::string> messages;
    // Reports given once are remembered outside the world, so an earlier test could otherwise
    // silence the ones counted here.
    base::ResetReportOnce();
    base::SetReportSink([&](const std::string& inMessage) { messages.push_back(inMessage); });
    // Runs on an early return from an ASSERT too. Declared after messages, it is destroyed first,
    // so the sink never refers to a dead vector.
    struct RestoreSink {
        ~RestoreSink() { base::SetReportSink({}); }
    } restore;
    PhysicsWorld world;

    ShapeDesc broken = Tetrahedron();
    // Three indices make a whole triangle, so only the range is wrong: the four vertices allow 0
    // to 3.
    broken.indices = {0, 1, 7};
    ShapeDesc uneven = Tetrahedron();
    // Leaves 11 of the 12 indices, each in range, so only the count is wrong.
    uneven.indices.pop_back();
    BodyDesc desc = With(BodyType::Static, {0, 0, 0}, glm::quat(1, 0, 0, 0), {broken, uneven, Box({1, 1, 1})});
    desc.userData = 7;
    const BodyId body = world.CreateBody(desc);
    ASSERT_TRUE(world.IsValid(body));
    // Must stop the test on failure, as the lines below index into messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("index 7 is out of range"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("userData 7"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("not a positive multiple of 3"), std::string::npos) << messages[1];
    // The good box is still there.
    EXPECT_NEAR(world.GetBounds(body).max.x, 1.0f, 1e-5f);

    world.SetMass(body, -1.0f);
    world.SetMass(body, -1.0f);
    world.SetDrag(body, -2.0f);
    // The two shape reports plus one for the mass and one for the drag; the repeated mass adds
    // none.
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(world.GetMass(body), 1.0f);
    EXPECT_EQ(world.GetDrag(body), 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    world.SetPose(body, glm::vec3(nan), glm::quat(1, 0, 0, 0));
    // The NaN pose is refused as a whole and the body keeps its old position.
    EXPECT_EQ(world.GetPosition(body), glm::vec3(0.0f));
    BodyDesc noMass = BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 10.0f, 0.0f));
    noMass.mass = 0.0f;
    const BodyId fallback = world.CreateBody(noMass);
    EXPECT_EQ(world.GetMass(fallback), 1.0f);
    // The NaN pose and the zero mass add one report each to the four before.
    EXPECT_EQ(messages.size(), 6u);
    for (const std::string& message : messages)
        EXPECT_EQ(message.rfind("physics: ", 0), 0u) << message;
}

TEST(PhysicsBodies, TinyAndFlatBoxesStillCollide)
{
    PhysicsWorld world;
    world.CreateBody(BoxBody(BodyType::Static, glm::vec3(0.0f), glm::vec3(5.0f, 0.0f, 5.0f))); // a flat floor
    const BodyId pebble = world.CreateBody(BoxBody(BodyType::Dynamic, glm::vec3(0.0f, 0.03f, 0.0f), glm::vec3(0.01f)));
    for (int i = 0; i < 100; ++i)
        world.Step();
    // The range is 0.001 to 0.021. The start at 0.03 lies above it and a pebble that fell through
    // would be below it, so only one resting on the floor passes.
    EXPECT_NEAR(world.GetPosition(pebble).y, 0.011f, 0.01f);
}

} // namespace
} // namespace eng::test
