// The same scene run twice gives bit-identical poses and the same callbacks: from scratch, and
// again in the same engine after another scene (a retry).
#include "PhysicsComponentsFixture.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Transform.h"

using eng::GameObject;
using eng::Quat;
using eng::Rigidbody;
using eng::Vec3;

namespace {

// Pushes its body around every step the way the boat does: a force at a point, one at the centre
// of mass and a torque.
class Driver : public eng::Behaviour {
public:
    void FixedUpdate() override
    {
        Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
        const eng::Transform* t = transform();
        body->AddForceAtPosition(Vec3(0.0f, 40.0f, 0.0f), t->position() + t->right() * 0.5f);
        body->AddForce(t->forward() * 30.0f);
        body->AddTorque(Vec3(0.0f, 5.0f, 0.0f));
    }
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

class DeterminismTest : public PhysicsTest {
protected:
    std::vector<Pose> RunScene();
};

// Crates tumble onto a slab and into each other, a driven body with drag and a low centre of mass
// crosses a trigger, and a kinematic paddle sweeps through them. Returns every moving pose of every step.
std::vector<Pose> DeterminismTest::RunScene()
{
    GameObject* ground = Make("Ground", Vec3(0.0f));
    AddBox(ground, Vec3(20.0f, 1.0f, 20.0f));
    GameObject* zone = Make("Zone", Vec3(0.0f, 1.0f, 3.0f));
    AddBox(zone, Vec3(3.0f), true);
    zone->AddComponent<Probe>();

    std::vector<GameObject*> moving;
    for (int i = 0; i < 6; ++i) {
        GameObject* crate
            = Make("Crate" + std::to_string(i), Vec3(0.3f * float(i % 3), 1.2f + 1.1f * float(i), 0.2f * float(i % 2)));
        crate->transform()->SetEulerAngles(Vec3(10.0f * float(i), 25.0f * float(i), 5.0f));
        if (i % 2 == 0)
            AddBox(crate, Vec3(1.0f));
        else
            crate->AddComponent<eng::SphereCollider>()->radius = 0.45f;
        crate->AddComponent<Rigidbody>()->mass = 1.0f + float(i);
        crate->AddComponent<Probe>();
        moving.push_back(crate);
    }
    GameObject* boat = Make("Boat", Vec3(-4.0f, 1.0f, 0.0f));
    AddBox(boat, Vec3(1.0f, 0.5f, 2.0f));
    Rigidbody* hull = boat->AddComponent<Rigidbody>();
    hull->mass = 5.0f;
    hull->drag = 0.1f;
    hull->angularDrag = 0.8f;
    hull->SetCenterOfMass(Vec3(0.0f, -0.3f, 0.0f));
    boat->AddComponent<Driver>();
    boat->AddComponent<Probe>();
    moving.push_back(boat);

    GameObject* paddle = Make("Paddle", Vec3(-6.0f, 1.0f, 0.0f));
    AddBox(paddle, Vec3(0.5f, 1.0f, 4.0f));
    paddle->AddComponent<Rigidbody>()->isKinematic = true;

    std::vector<Pose> poses;
    for (int step = 0; step < 120; ++step) {
        paddle->transform()->localPosition.x = -6.0f + 0.1f * float(step);
        world->FixedSteps(1);
        for (GameObject* o : moving)
            poses.push_back({o->transform()->position(), o->transform()->rotation()});
    }
    return poses;
}

bool BitIdentical(const std::vector<Pose>& inA, const std::vector<Pose>& inB)
{
    if (inA.size() != inB.size())
        return false;
    for (size_t i = 0; i < inA.size(); ++i) {
        const float a[7] = {inA[i].position.x, inA[i].position.y, inA[i].position.z, inA[i].rotation.x, inA[i].rotation.y,
            inA[i].rotation.z, inA[i].rotation.w};
        const float b[7] = {inB[i].position.x, inB[i].position.y, inB[i].position.z, inB[i].rotation.x, inB[i].rotation.y,
            inB[i].rotation.z, inB[i].rotation.w};
        if (std::memcmp(a, b, sizeof(a)) != 0)
            return false;
    }
    return true;
}

// A second run from scratch, as in another process, and a retry in the same engine after
// another scene's bodies have come and gone in their own order.
TEST_F(DeterminismTest, SameSceneTwiceGivesBitIdenticalPoses)
{
    const std::vector<Pose> first = RunScene();
    const std::vector<std::string> firstLines = CallbackJournal::Lines();
    // The scene does what it is meant to: bodies collide, the boat is driven through the zone.
    const auto collisions = std::count_if(firstLines.begin(), firstLines.end(),
        [](const std::string& inLine) { return inLine.find(".Collision(") != std::string::npos; });
    EXPECT_GT(collisions, 6);
    EXPECT_TRUE(std::any_of(firstLines.begin(), firstLines.end(),
        [](const std::string& inLine) { return inLine.rfind("Zone.Enter(Boat)@", 0) == 0; }));

    {
        SCOPED_TRACE("from scratch");
        Restart();
        EXPECT_TRUE(BitIdentical(RunScene(), first));
        EXPECT_EQ(CallbackJournal::Lines(), firstLines);
    }
    {
        SCOPED_TRACE("after another scene");
        for (const auto& root : world->Engine().Roots())
            eng::Destroy(root.get());
        std::vector<GameObject*> others;
        for (int i = 0; i < 40; ++i) {
            GameObject* o = Make("Other", Vec3(0.7f * float(i % 5), 1.0f + 0.6f * float(i), 0.5f * float(i % 3)));
            AddBox(o, Vec3(1.0f), i % 7 == 0);
            if (i % 4 != 0)
                o->AddComponent<Rigidbody>();
            others.push_back(o);
        }
        GameObject* floor = Make("Floor", Vec3(0.0f));
        AddBox(floor, Vec3(30.0f, 1.0f, 30.0f));
        world->FixedSteps(30);
        for (size_t i = 0; i < others.size(); ++i) {
            eng::Destroy(others[(i * 17) % others.size()]);
            if (i % 10 == 9)
                world->FixedSteps(1);
        }
        eng::Destroy(floor);
        world->FixedSteps(1);
        ASSERT_EQ(BodyCount(), 0u);
        EXPECT_TRUE(BitIdentical(RunScene(), first));
    }
}

} // namespace
