// Which bodies the components make, how long they live, their sizes and bounds, and scene files.
#include "PhysicsComponentsFixture.h"

#include <cmath>

#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

using eng::BoxCollider;
using eng::GameObject;
using eng::Rigidbody;
using eng::Vec3;
using Lines = std::vector<std::string>;

namespace {

using BodiesTest = PhysicsTest;

// Checks how colliders and rigid bodies on game objects become bodies in the physics world, and
// how positions pass between transforms and bodies. The tests build objects by hand or load them
// from small scene files, advance the world in fixed steps, and then read transforms, bounds, body
// counts and recorded contacts. A fixed step is 0.02 s, and many expected numbers follow from
// that. Steering runs both ways: a moving body writes its transform, while a transform moved by
// game code is taken over by the body.
TEST_F(BodiesTest, FallingBoxLandsOnStaticBoxWithOneContact)
{
    GameObject* ground = Make("Ground", Vec3(0.0f));
    AddBox(ground, Vec3(10.0f, 1.0f, 10.0f)); // top face at y = 0.5
    auto* groundProbe = ground->AddComponent<Probe>();
    GameObject* crate = Make("Crate", Vec3(1.0f, 3.0f, -2.0f));
    AddBox(crate, Vec3(1.0f));
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    auto* crateProbe = crate->AddComponent<Probe>();

    world->FixedSteps(10);
    EXPECT_LT(crate->transform()->position().y, 3.0f) << "the transform follows the falling body";
    // 150 steps make 3 s in all. Falling the 2 units to the ground takes about 0.64 s, so the
    // crate has long come to rest.
    world->FixedSteps(140);

    // The ground's top face at 0.5 plus half the crate's height of 1.
    EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    ASSERT_EQ(crateProbe->collisions.size(), 1u) << "one contact begins, resting on the ground adds none";
    ASSERT_EQ(groundProbe->collisions.size(), 1u);

    const eng::Collision& hit = crateProbe->collisions[0];
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    // The ground has a collider but no rigid body, so the receiver finds nothing here.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    const eng::ContactPoint& first = hit.contacts[0];
    // The crate lands at about 6.3 per second, so it has sunk up to 0.125 into the ground by the
    // end of the step that makes the contact; the point is midway between the two faces.
    EXPECT_LE(first.point.y, 0.5f + 1e-3f) << "not above the ground's top face";
    EXPECT_GE(first.point.y, 0.5f - 0.0625f) << "at most half a step's fall below it";
    // The contact may lie anywhere under the crate, which reaches 0.5 to each side of its centre;
    // the rest is tolerance.
    EXPECT_NEAR(first.point.x, 1.0f, 0.55f);
    EXPECT_NEAR(first.point.z, -2.0f, 0.55f);
    EXPECT_TRUE(Near(first.normal, Vec3(0, 1, 0), 1e-3f)) << "from the ground towards the crate";
    // The other's velocity minus the receiver's: the ground comes up at the falling crate.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.0f), 0.4f);
    EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);

    // The ground's own report of the same contact: the point is shared, while the normal and the
    // relative velocity are reversed.
    const eng::Collision& seen = groundProbe->collisions[0];
    EXPECT_EQ(seen.gameObject, crate);
    EXPECT_EQ(seen.rigidbody, body);
    ASSERT_FALSE(seen.contacts.empty());
    EXPECT_TRUE(Near(seen.contacts[0].point, first.point));
    EXPECT_TRUE(Near(seen.contacts[0].normal, Vec3(0, -1, 0), 1e-3f));
    EXPECT_TRUE(Near(seen.relativeVelocity, -hit.relativeVelocity)) << "the crate comes down at the ground";
}

// A collider belongs to the rigid body on its own object or, failing that, to the nearest one
// above it in the hierarchy. With none at all it is static.
TEST_F(BodiesTest, ColliderBelongsToNearestRigidbody)
{
    GameObject* boat = Make("Boat", Vec3(0.0f, 10.0f, 0.0f));
    Rigidbody* boatBody = boat->AddComponent<Rigidbody>();
    BoxCollider* hull = AddBox(boat, Vec3(3.0f, 3.0f, 6.0f));
    GameObject* cabin = Make("Cabin", Vec3(0.0f, 2.0f, 0.0f), boat->transform());
    BoxCollider* cabinBox = AddBox(cabin, Vec3(1.0f));
    GameObject* net = Make("Net", Vec3(0.0f, -3.0f, 0.0f), boat->transform());
    // A trigger under a rigid body reports that body as its own, yet gets a separate body in the
    // world, which the count below includes.
    BoxCollider* netBox = AddBox(net, Vec3(2.0f), true);
    GameObject* dinghy = Make("Dinghy", Vec3(5.0f, 0.0f, 0.0f), boat->transform());
    Rigidbody* dinghyBody = dinghy->AddComponent<Rigidbody>();
    BoxCollider* dinghyBox = AddBox(dinghy, Vec3(1.0f));
    GameObject* rock = Make("Rock", Vec3(20.0f, 0.0f, 0.0f));
    BoxCollider* rockBox = AddBox(rock, Vec3(1.0f));

    EXPECT_EQ(hull->attachedRigidbody(), boatBody);
    EXPECT_EQ(cabinBox->attachedRigidbody(), boatBody);
    EXPECT_EQ(netBox->attachedRigidbody(), boatBody);
    EXPECT_EQ(dinghyBox->attachedRigidbody(), dinghyBody);
    EXPECT_EQ(rockBox->attachedRigidbody(), nullptr);
    // Boat (hull and cabin), the net's own trigger, the dinghy and the rock.
    EXPECT_EQ(BodyCount(), 4u);

    // Hull and cabin fall as one; the net goes with its boat in the same step; the rock stays.
    world->FixedSteps(5);
    // The fall is measured on the boat and reused for its parts, so the checks ask only that they
    // move together, whatever the exact distance.
    const float drop = 10.0f - boat->transform()->position().y;
    EXPECT_GT(drop, 0.0f);
    // The cabin started at 10 + 2 = 12 in world space.
    EXPECT_NEAR(cabin->transform()->position().y, 12.0f - drop, 1e-4f);
    EXPECT_NEAR(cabinBox->bounds().center.y, 12.0f - drop, 1e-4f);
    EXPECT_NEAR(netBox->bounds().center.y, boat->transform()->position().y - 3.0f, 1e-4f)
        << "the net's body is where its boat ended the step";
    EXPECT_NEAR(rockBox->bounds().center.y, 0.0f, 1e-6f);
}

TEST_F(BodiesTest, AddingOrRemovingARigidbodyRecomposesBodies)
{
    GameObject* crate = Make("Crate", Vec3(0.0f, 5.0f, 0.0f));
    BoxCollider* box = AddBox(crate, Vec3(1.0f));
    world->FixedSteps(3);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 5.0f) << "a collider alone is static";

    Rigidbody* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The count stays at 1 because the collider moves over to the new body instead of leaving a
    // static one behind.
    EXPECT_EQ(BodyCount(), 1u) << "the static body became the rigid body";
    world->FixedSteps(3);
    EXPECT_LT(crate->transform()->position().y, 5.0f);

    eng::Destroy(body);
    world->FixedSteps(1);
    // The reference height is taken one step after the Destroy, so a last bit of falling during
    // that step does not matter. The three steps that follow must not move the crate.
    const float y = crate->transform()->position().y;
    world->FixedSteps(3);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(BodyCount(), 1u);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, y) << "static again";
}

// How each way of switching a component off or on changes the bodies in the world.
TEST_F(BodiesTest, BodiesExistWhileActiveAndEnabled)
{
    struct Case {
        const char* name;
        // Each pair works on the buoy; the rows about the parent reach the holder through it.
        std::function<void(GameObject*)> off;
        std::function<void(GameObject*)> on; // empty: the change cannot be undone
    };
    const std::vector<Case> cases = {
        {"deactivate object", [](GameObject* o) { o->SetActive(false); }, [](GameObject* o) { o->SetActive(true); }},
        {"deactivate parent", [](GameObject* o) { o->Parent()->SetActive(false); },
            [](GameObject* o) { o->Parent()->SetActive(true); }},
        {"disable collider", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); },
            [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"destroy collider", [](GameObject* o) { eng::Destroy(o->GetComponent<BoxCollider>()); }, nullptr},
        {"destroy object", [](GameObject* o) { eng::Destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buoy gets a parent of its own so that switching off the parent can be tested
        // separately from switching off the object.
        GameObject* holder = Make("Holder", Vec3(0.0f));
        GameObject* buoy = Make("Buoy", Vec3(0.0f), holder->transform());
        AddBox(buoy, Vec3(1.0f), true);
        // Creates the bodies without running a step, so the starting count can be checked first.
        world->Physics().SyncBodies();
        ASSERT_EQ(BodyCount(), 1u);
        c.off(buoy);
        world->FixedSteps(1);
        EXPECT_EQ(BodyCount(), 0u);
        // An empty function converts to false, so the rows that destroy something skip the way
        // back.
        if (c.on) {
            c.on(buoy);
            world->FixedSteps(1);
            EXPECT_EQ(BodyCount(), 1u);
        }
        // Destroying the holder takes the buoy with it where it still exists. The next row must
        // start with no bodies and no registered colliders.
        eng::Destroy(holder);
        world->FixedSteps(1);
        EXPECT_EQ(BodyCount(), 0u);
        EXPECT_EQ(world->Physics().ColliderCount(), 0u);
    }
}

TEST_F(BodiesTest, SceneChangeLeavesOnlySurvivors)
{
    WriteScene("Harbour", R"({"objects": [
        {"name": "Boat", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "mass": 3000},
                                                                 {"type": "BoxCollider", "size": [3, 3, 6]}],
         "children": [{"name": "Net", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
        {"name": "Rock", "position": [9, 0, 0], "components": [{"type": "SphereCollider", "radius": 2}]}]})");
    WriteScene("Empty", R"({"objects": []})");
    GameObject* keeper = Make("Keeper", Vec3(0.0f, -50.0f, 0.0f));
    AddBox(keeper, Vec3(1.0f));
    // Keeps this one object through the scene changes, so it must be the only body left at the
    // end.
    eng::DontDestroyOnLoad(keeper);

    ASSERT_TRUE(world->Engine().GetScenes().LoadSceneNow("Harbour"));
    world->FixedSteps(3);
    // The keeper, the boat with its hull, the net's own trigger body and the rock.
    EXPECT_EQ(BodyCount(), 4u);
    world->Engine().GetScenes().LoadScene("Empty");
    // LoadScene does not switch at once as LoadSceneNow does, so steps are run before the new
    // scene is expected to be active.
    world->FixedSteps(2);
    EXPECT_EQ(world->Engine().GetScenes().GetActiveSceneName(), "Empty");
    EXPECT_EQ(BodyCount(), 1u);
    EXPECT_EQ(world->Physics().ColliderCount(), 1u);
    // The keeper has a collider only, so no rigid body may remain from the old scene.
    EXPECT_EQ(world->Physics().RigidbodyCount(), 0u);
}

TEST_F(BodiesTest, SceneFileFieldsLoad)
{
    WriteScene("Dock", R"({"objects": [
        {"name": "Boat", "position": [0, 20, 0], "components": [
            {"type": "Rigidbody", "mass": 3000, "drag": 0.1, "angularDrag": 0.8, "interpolate": true},
            {"type": "BoxCollider", "size": [3, 3, 6], "center": [0, 0.5, 0]}]},
        {"name": "Pole", "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 4, "direction": 2}]},
        {"name": "Float", "components": [{"type": "SphereCollider", "radius": 0.75, "isTrigger": true}]},
        {"name": "Balloon", "position": [10, 5, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Crane", "position": [-10, 5, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]}]})");
    ASSERT_TRUE(world->Engine().GetScenes().LoadSceneNow("Dock"));

    GameObject* boat = GameObject::Find("Boat");
    ASSERT_NE(boat, nullptr);
    Rigidbody* body = boat->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 3000.0f);
    EXPECT_FLOAT_EQ(body->GetDrag(), 0.1f);
    EXPECT_FLOAT_EQ(body->GetAngularDrag(), 0.8f);
    EXPECT_TRUE(body->interpolate);
    auto* hull = boat->GetComponent<BoxCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(Near(hull->bounds().size(), Vec3(3, 3, 6)));
    // The collider's offset of 0.5 is added to the boat's height of 20.
    EXPECT_TRUE(Near(hull->bounds().center, Vec3(0, 20.5f, 0)));

    auto* pole = GameObject::Find("Pole")->GetComponent<eng::CapsuleCollider>();
    ASSERT_NE(pole, nullptr);
    // Direction 2 lays the capsule along z. The height of 4 is the full length including the round
    // ends, and the other two sides are twice the radius of 0.25.
    EXPECT_TRUE(Near(pole->bounds().size(), Vec3(0.5f, 0.5f, 4.0f), 1e-3f));
    auto* floater = GameObject::Find("Float")->GetComponent<eng::SphereCollider>();
    ASSERT_NE(floater, nullptr);
    EXPECT_TRUE(floater->isTrigger);

    Rigidbody* balloon = GameObject::Find("Balloon")->GetComponent<Rigidbody>();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->useGravity);
    // Fields that the scene leaves out keep their defaults: the balloon is not kinematic, and the
    // crane below still has gravity switched on.
    EXPECT_FALSE(balloon->isKinematic);
    Rigidbody* crane = GameObject::Find("Crane")->GetComponent<Rigidbody>();
    ASSERT_NE(crane, nullptr);
    EXPECT_TRUE(crane->isKinematic);
    EXPECT_TRUE(crane->useGravity);

    // A heavy body falls like a light one; the others stay where the scene put them.
    world->FixedSteps(10);
    // Ten steps are 0.2 s, and half of 9.81 times 0.2 squared gives a fall of about 0.196. The
    // tolerance covers the small difference between stepwise and exact motion and the effect of
    // the drag.
    EXPECT_NEAR(boat->transform()->position().y, 20.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    // Compared exactly, because without gravity or a push nothing may move it at all.
    EXPECT_EQ(balloon->transform()->position(), Vec3(10, 5, 0));
    EXPECT_EQ(crane->transform()->position(), Vec3(-10, 5, 0));
}

TEST_F(BodiesTest, SceneFileWithBadFieldFailsClearly)
{
    // The size has two numbers where three are needed. The load must return false and leave no
    // body behind.
    WriteScene("Broken", R"({"objects": [{"name": "Boat", "components": [{"type": "BoxCollider", "size": [3, 3]}]}]})");
    EXPECT_FALSE(world->Engine().GetScenes().LoadSceneNow("Broken"));
    EXPECT_EQ(BodyCount(), 0u);
}

// Sizes grow with the object's lossy scale; bounds agree whether the world or the shape gives them.
TEST_F(BodiesTest, ScaleMultipliesSizesAndBoundsAgree)
{
    struct Case {
        const char* name;
        // Adds the collider under test. It is called twice per row, so that two equal colliders
        // can be compared.
        std::function<eng::Collider*(GameObject*)> add;
        Vec3 scale;
        Vec3 expectedSize;
    };
    // Expected sizes include the parent's factor of 2. The box gives 1*2*2, 2*1*2 and 3*0.5*2, so
    // (4, 4, 3). The sphere takes its largest scale, 3, on all axes: a radius of 0.5*3*2 = 3 makes
    // 6 across. The capsule is 3*2*2 = 12 long and 2 thick. The mesh spans 2, 1 and 1, which
    // become 4, 4 and 2.
    const std::vector<Case> cases = {
        {"box", [](GameObject* o) { return AddBox(o, Vec3(1, 2, 3)); }, Vec3(2, 1, 0.5f), Vec3(4, 4, 3)},
        {"sphere",
            [](GameObject* o) {
                auto* s = o->AddComponent<eng::SphereCollider>();
                s->radius = 0.5f;
                return s;
            },
            Vec3(1, 3, 0.5f), Vec3(6)},
        {"capsule along x",
            [](GameObject* o) {
                auto* c = o->AddComponent<eng::CapsuleCollider>();
                c->radius = 0.5f;
                c->height = 3.0f;
                // Direction 0 is the x axis, so the x scale stretches the length while the other
                // axes set the thickness.
                c->direction = 0;
                return c;
            },
            Vec3(2, 1, 1), Vec3(12, 2, 2)},
        {"mesh",
            [](GameObject* o) {
                auto* m = o->AddComponent<eng::MeshCollider>();
                m->vertices = {Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
                // Two triangles that share an edge; between them they use all four vertices.
                m->indices = {0, 1, 2, 0, 2, 3};
                return m;
            },
            Vec3(1, 2, 1), Vec3(4, 4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent's scale of 2 counts too.
        GameObject* parent = Make("Parent", Vec3(1, 2, 3));
        parent->transform()->localScale = Vec3(2.0f);
        GameObject* free = Make("Free", Vec3(0.0f), parent->transform());
        free->transform()->localScale = c.scale;
        // This one has no rigid body, while its twin below gets one, so the two bounds are
        // obtained in different ways.
        eng::Collider* worldSide = c.add(free);
        GameObject* carried = Make("Carried", Vec3(0.0f), parent->transform());
        carried->transform()->localScale = c.scale;
        eng::Collider* shapeSide = c.add(carried);
        // Kinematic, so that gravity does not pull it away from its twin before the two are
        // compared.
        carried->AddComponent<Rigidbody>()->isKinematic = true;
        world->FixedSteps(1);

        const eng::Bounds fromWorld = worldSide->bounds();
        const eng::Bounds fromShape = shapeSide->bounds();
        EXPECT_TRUE(Near(fromWorld.size(), c.expectedSize, 0.1f));
        // The mesh is left out because its vertices are not centred on the object: they run from 0
        // to 1 in y and z, so the middle of its bounds lies elsewhere.
        EXPECT_TRUE(Near(fromWorld.center, Vec3(1, 2, 3), 0.02f) || c.name == std::string("mesh"));
        EXPECT_TRUE(Near(fromShape.min(), fromWorld.min(), 0.05f)) << "a hull keeps its margin";
        EXPECT_TRUE(Near(fromShape.max(), fromWorld.max(), 0.05f));
        // Removes both twins with their parent, so that nothing is left in the world for the next
        // row.
        eng::Destroy(parent);
        world->FixedSteps(1);
    }
}

TEST_F(BodiesTest, BoundsOfRotatedBoxAndUnregisteredCollider)
{
    GameObject* post = Make("Post", Vec3(4, 0, 0));
    post->transform()->SetEulerAngles(Vec3(0, 90, 0));
    BoxCollider* box = AddBox(post, Vec3(1, 2, 6));
    box->center = Vec3(0, 0, 1); // turned with the object: +z becomes +x
    const eng::Bounds b = box->bounds();
    // The post stands at x = 4, and the turned offset adds 1.
    EXPECT_TRUE(Near(b.center, Vec3(5, 0, 0), 1e-3f));
    // Half the size is (0.5, 1, 3); the quarter turn about y swaps x and z.
    EXPECT_TRUE(Near(b.extents, Vec3(3, 1, 0.5f), 1e-3f));

    post->SetActive(false);
    EXPECT_TRUE(Near(box->bounds().center, Vec3(5, 0, 0), 1e-3f)) << "computed from the shape without a body";
}

// Colliders without a moving body of their own and kinematic bodies go where their world pose is,
// also when only a parent moved, and a move made in FixedUpdate counts in that same step.
TEST_F(BodiesTest, MovedTransformsCountInTheNextStep)
{
    class MovesInFixedUpdate : public eng::Behaviour {
    public:
        // Sets the same fixed position in each step, so running it again moves nothing further.
        void FixedUpdate() override { transform()->localPosition = Vec3(5, 0, 0); }
    };
    struct Case {
        const char* name;
        bool kinematic;
        bool inFixedUpdate;
    };
    const std::vector<Case> cases = {
        {"static collider under a moved parent", false, false},
        {"kinematic body under a moved parent", true, false},
        {"static collider moved in FixedUpdate", false, true},
        {"kinematic body moved in FixedUpdate", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so step numbers begin again and the expected "@3" holds for
        // all of them.
        Restart();
        GameObject* crate = Make("Crate", Vec3(5, 0, 0));
        AddBox(crate, Vec3(1.0f));
        // The crate has to stay at x = 5 and wait for the box, so it gets a body that does not
        // fall.
        AddFloatingBody(crate);
        crate->AddComponent<Probe>();
        GameObject* holder = Make("Holder", Vec3(0.0f));
        GameObject* spot = Make("Spot", Vec3(0.0f), holder->transform());
        BoxCollider* box = AddBox(spot, Vec3(1.0f), true);
        if (c.kinematic)
            spot->AddComponent<Rigidbody>()->isKinematic = true;
        // The box is still at the origin, 5 units away, so these two steps must pass without any
        // callback.
        world->FixedSteps(2);
        ASSERT_TRUE(CallbackJournal::Lines().empty());

        if (c.inFixedUpdate)
            holder->AddComponent<MovesInFixedUpdate>();
        else
            holder->transform()->localPosition = Vec3(5, 0, 0);
        world->FixedSteps(1);
        // Two steps ran before the move, so the third must already report the contact, with Enter
        // and Stay both in that step.
        EXPECT_EQ(CallbackJournal::Of("Crate"), (Lines{"Crate.Enter(Spot)@3", "Crate.Stay(Spot)@3"}));
        EXPECT_TRUE(Near(box->bounds().center, Vec3(5, 0, 0)));
    }
}

// Poses go to the world once per step, but what a component is asked between steps counts where
// its transform is now: a moved rock's bounds, a moved crate's centre of mass, a moved parent's net.
TEST_F(BodiesTest, AskedBetweenStepsAComponentCountsItsMove)
{
    GameObject* rock = Make("Rock", Vec3(0.0f));
    BoxCollider* rockBox = AddBox(rock, Vec3(1.0f));
    GameObject* crate = Make("Crate", Vec3(10.0f, 0.0f, 0.0f));
    AddBox(crate, Vec3(1.0f));
    Rigidbody* crateBody = AddFloatingBody(crate);
    GameObject* net = Make("Net", Vec3(0.0f, -2.0f, 0.0f), crate->transform());
    BoxCollider* netBox = AddBox(net, Vec3(1.0f), true);
    world->FixedSteps(1);

    // No step is run between this move and the question, so the answer cannot come from the pose
    // of the last step.
    rock->transform()->localPosition = Vec3(0.0f, 5.0f, 0.0f);
    EXPECT_TRUE(Near(rockBox->bounds().center, Vec3(0.0f, 5.0f, 0.0f)));
    crate->transform()->localPosition = Vec3(20.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(crateBody->worldCenterOfMass(), Vec3(20.0f, 0.0f, 0.0f)));
    // Only the crate was moved; the net follows at its local offset of -2.
    EXPECT_TRUE(Near(netBox->bounds().center, Vec3(20.0f, -2.0f, 0.0f))) << "carried along at once";
    net->transform()->localPosition = Vec3(0.0f, -4.0f, 0.0f);
    EXPECT_TRUE(Near(netBox->bounds().center, Vec3(20.0f, -4.0f, 0.0f))) << "moved on its carrier";
    // The step must take over the moved poses, not write the old ones back over them.
    world->FixedSteps(1);
    EXPECT_TRUE(Near(crate->transform()->position(), Vec3(20.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(netBox->bounds().center, Vec3(20.0f, -4.0f, 0.0f)));
    EXPECT_TRUE(Near(rockBox->bounds().center, Vec3(0.0f, 5.0f, 0.0f)));
}

// Drawing between steps: the pose between the last two steps by how far the frame has run past
// the last one; a teleport is not smeared; only interpolated moving bodies have one.
TEST_F(BodiesTest, RenderPoseInterpolatesBetweenTheLastTwoSteps)
{
    GameObject* buoy = Make("Buoy", Vec3(0.0f));
    AddBox(buoy, Vec3(1.0f));
    Rigidbody* body = AddFloatingBody(buoy, Vec3(10.0f, 0.0f, 0.0f)); // 0.2 per step
    body->interpolate = true;
    auto renderX = [body] {
        // Starts as NaN, so that a call which leaves the position unwritten fails the comparison.
        Vec3 position(NAN);
        eng::Quat rotation;
        EXPECT_TRUE(body->GetRenderPose(position, rotation));
        return position.x;
    };
    struct Frame {
        double seconds;
        float renderX; // the transform is where the last step left the body
    };
    // The times add up to 0.01, 0.02, 0.03 and 0.035. Step 1 runs at 0.02 and takes the body from
    // 0 to 0.2. At 0.03 half a step has passed, which gives 0.1; at 0.035 it is 0.015 / 0.02 =
    // 0.75 of a step, which gives 0.15.
    const std::vector<Frame> frames = {
        {0.01, 0.0f}, // no step yet
        {0.01, 0.0f}, // step 1 just ran: the pose before it
        {0.01, 0.1f}, // half a step past it
        {0.005, 0.15f}, // three quarters
    };
    for (const Frame& f : frames) {
        world->Engine().Frame(f.seconds);
        EXPECT_NEAR(renderX(), f.renderX, 1e-4f) << "at game time " << world->Engine().GetClock().frameGameTime;
    }
    // Between steps the transform shows the drawn pose (what the camera follows)...
    EXPECT_NEAR(buoy->transform()->position().x, 0.15f, 1e-4f);
    // ...and the simulated one again when the next step's FixedUpdate runs.
    struct ReadsInFixedUpdate : eng::Behaviour {
        // NaN until FixedUpdate has run, so a step that never came would be noticed.
        float x = NAN;
        void FixedUpdate() override { x = transform()->position().x; }
    };
    auto* reader = buoy->AddComponent<ReadsInFixedUpdate>();
    world->Engine().Frame(0.005); // step 2 runs
    // FixedUpdate sees 0.2, where step 1 left the body, and not the 0.15 drawn in the frame
    // before.
    EXPECT_NEAR(reader->x, 0.2f, 1e-4f);
    EXPECT_NEAR(buoy->transform()->position().x, 0.2f, 1e-4f) << "step 2 just ran: the pose before it";

    buoy->transform()->localPosition = Vec3(5.0f, 0.0f, 0.0f);
    // Game time goes from 0.04 to 0.065. Step 3 runs at 0.06 and moves the body from 5 to 5.2; the
    // remaining 0.005 s is a quarter of a step, hence 5.05.
    world->Engine().Frame(0.025); // step 3 starts at 5: a quarter past it
    EXPECT_NEAR(renderX(), 5.05f, 1e-4f) << "the jump is not smeared";
    EXPECT_NEAR(buoy->transform()->position().x, 5.05f, 1e-4f);

    Vec3 position;
    eng::Quat rotation;
    body->interpolate = false;
    // Without interpolation there is no separate pose for drawing, and the call says so by
    // returning false.
    EXPECT_FALSE(body->GetRenderPose(position, rotation));
    body->interpolate = true;
    body->isKinematic = true;
    EXPECT_FALSE(body->GetRenderPose(position, rotation)) << "kinematic bodies are drawn at their transform";
}

// Game code changes collider fields after the body exists (water volumes become triggers in Awake).
TEST_F(BodiesTest, ChangedColliderFieldsApplyBeforeTheNextStep)
{
    class MakesTrigger : public eng::Behaviour {
    public:
        void Awake() override { gameObject()->GetComponent<eng::Collider>()->isTrigger = true; }
    };
    GameObject* water = Make("Water", Vec3(0.0f));
    AddBox(water, Vec3(10.0f, 1.0f, 10.0f));
    // Added after the box, because its Awake looks for a collider on the same object.
    water->AddComponent<MakesTrigger>();
    water->AddComponent<Probe>();
    // The crate's lower face is at 1.0, clear of the water's top at 0.5, so the two do not touch
    // at the start.
    GameObject* crate = Make("Crate", Vec3(0.0f, 1.5f, 0.0f));
    AddBox(crate, Vec3(1.0f));
    crate->AddComponent<Rigidbody>();

    // 40 steps are 0.8 s, enough to fall about 3 units. On solid water the crate would have
    // stopped with its centre at 1.0.
    world->FixedSteps(40);
    EXPECT_LT(crate->transform()->position().y, -0.5f) << "fell through the trigger";
    ASSERT_FALSE(CallbackJournal::Of("Water").empty());
    // The first 18 characters are exactly this text, so the comparison leaves out the step number
    // behind it.
    EXPECT_EQ(CallbackJournal::Of("Water")[0].substr(0, 18), "Water.Enter(Crate)");

    // A resized collider is rebuilt before the next step.
    BoxCollider* box = water->GetComponent<BoxCollider>();
    box->size = Vec3(2.0f);
    world->FixedSteps(1);
    EXPECT_TRUE(Near(box->bounds().size(), Vec3(2.0f), 1e-3f));
    // A changed scale has to resize the body just as a changed field does: 2 * 3 = 6.
    water->transform()->localScale = Vec3(3.0f);
    world->FixedSteps(1);
    EXPECT_TRUE(Near(box->bounds().size(), Vec3(6.0f), 1e-3f));
}

} // namespace
