// Trigger and contact callbacks: their timing over an overlap, who receives them, switching objects
// off, and callbacks that destroy, create or activate objects.
#include "PhysicsComponentsFixture.h"

#include "platform/engine/Transform.h"

using eng::BoxCollider;
using eng::Collider;
using eng::GameObject;
using eng::Rigidbody;
using eng::Vec3;
using Lines = std::vector<std::string>;

namespace {

using CallbacksTest = PhysicsTest;

// The lines one object gets over an overlap from step inFirst to step inLast.
Lines Overlap(const std::string& inSelf, const std::string& inOther, int inFirst, int inLast)
{
    const std::string tail = "(" + inOther + ")@";
    Lines out{inSelf + ".Enter" + tail + std::to_string(inFirst)};
    for (int step = inFirst; step <= inLast; ++step)
        out.push_back(inSelf + ".Stay" + tail + std::to_string(step));
    out.push_back(inSelf + ".Exit" + tail + std::to_string(inLast + 1));
    return out;
}

TEST_F(CallbacksTest, DynamicBodyPassesThroughStaticTrigger)
{
    GameObject* zone = Make("Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true);
    zone->AddComponent<Probe>();
    // 0.2 per step downwards: overlapping while |y| < 1.5, that is after steps 8 (y = 1.4) to 22 (y = -1.4).
    GameObject* crate = Make("Crate", Vec3(0.0f, 3.0f, 0.0f));
    AddBox(crate, Vec3(1.0f));
    AddFloatingBody(crate, Vec3(0.0f, -10.0f, 0.0f));
    crate->AddComponent<Probe>();

    world->FixedSteps(30);
    EXPECT_EQ(CallbackJournal::Of("Zone"), Overlap("Zone", "Crate", 8, 22));
    EXPECT_EQ(CallbackJournal::Of("Crate"), Overlap("Crate", "Zone", 8, 22));
    EXPECT_NEAR(crate->transform()->position().y, 3.0f - 0.2f * 30, 1e-3f) << "a trigger pushes nothing";
}

// The boat's catch net: a trigger under a moving rigid body meets a kinematic shark moved by its
// transform. Both the net and the boat hear of it; nothing is heard between the net and its own boat.
TEST_F(CallbacksTest, KinematicTriggerMeetsTriggerUnderMovingBody)
{
    GameObject* boat = Make("Boat", Vec3(0.0f));
    AddBox(boat, Vec3(1.0f));
    AddFloatingBody(boat, Vec3(5.0f, 0.0f, 0.0f)); // 0.1 per step along +x
    boat->AddComponent<Probe>();
    GameObject* net = Make("Net", Vec3(0.0f, -1.0f, 0.0f), boat->transform()); // overlaps its own hull
    AddBox(net, Vec3(2.0f), true);
    net->AddComponent<Probe>();
    // Below the hull (a gap of 0.25), inside the net's depth: it meets the net only.
    GameObject* shark = Make("Shark", Vec3(3.0f, -1.25f, 0.0f));
    AddBox(shark, Vec3(1.0f), true);
    shark->AddComponent<Rigidbody>()->isKinematic = true;
    shark->AddComponent<Probe>();

    // When step n's overlaps are read the net is where the boat ended that step, at 0.1 n, not a step
    // behind; the shark is at 2.95 - 0.15 n. They overlap while the distance is below 1.5: steps 6
    // to 17 (a net one step behind would give 7 to 18).
    for (int step = 1; step <= 25; ++step) {
        shark->transform()->localPosition.x = 2.95f - 0.15f * float(step);
        world->FixedSteps(1);
    }
    EXPECT_EQ(CallbackJournal::Of("Net"), Overlap("Net", "Shark", 6, 17));
    EXPECT_EQ(CallbackJournal::Of("Boat"), Overlap("Boat", "Shark", 6, 17));
    EXPECT_EQ(CallbackJournal::Of("Shark"), Overlap("Shark", "Net", 6, 17));
    EXPECT_NEAR(boat->transform()->position().x, 2.5f, 1e-3f);
}

// A body of several colliders names the one that touched: a boat with a hull and a bow ahead of it
// (its own object) runs its bow into a trigger zone and then into a rock. The zone and the rock hear
// of the bow, the boat hears its bow touched, and the bow's own object hears its events.
TEST_F(CallbacksTest, EventsOfABodyWithSeveralCollidersNameTheColliderThatTouched)
{
    GameObject* boat = Make("Boat", Vec3(0.0f));
    BoxCollider* hull = AddBox(boat, Vec3(1.0f));
    Rigidbody* body = AddFloatingBody(boat, Vec3(5.0f, 0.0f, 0.0f)); // 0.1 per step along +x
    auto* boatProbe = boat->AddComponent<Probe>();
    GameObject* bow = Make("Bow", Vec3(2.0f, 0.0f, 0.0f), boat->transform());
    BoxCollider* bowBox = AddBox(bow, Vec3(1.0f));
    bow->AddComponent<Probe>();
    // Ahead of the bow at rest: the zone from x = 3.5, the rock's face at x = 5.5.
    GameObject* zone = Make("Zone", Vec3(4.0f, 0.0f, 0.0f));
    AddBox(zone, Vec3(1.0f), true);
    zone->AddComponent<Probe>();
    GameObject* rock = Make("Rock", Vec3(6.0f, 0.0f, 0.0f));
    BoxCollider* rockBox = AddBox(rock, Vec3(1.0f));
    auto* rockProbe = rock->AddComponent<Probe>();
    ASSERT_EQ(hull->attachedRigidbody(), body);
    ASSERT_EQ(bowBox->attachedRigidbody(), body);

    world->FixedSteps(40);
    const Lines zoneLines = CallbackJournal::Of("Zone");
    ASSERT_FALSE(zoneLines.empty());
    EXPECT_EQ(zoneLines.front().rfind("Zone.Enter(Bow)@", 0), 0u) << zoneLines.front();
    const Lines bowLines = CallbackJournal::Of("Bow");
    ASSERT_FALSE(bowLines.empty());
    EXPECT_EQ(bowLines.front().rfind("Bow.Enter(Zone)@", 0), 0u) << "the touching collider's object hears it";

    ASSERT_FALSE(rockProbe->collisions.empty());
    const eng::Collision& rockHeard = rockProbe->collisions.front();
    EXPECT_EQ(rockHeard.collider, bowBox);
    EXPECT_EQ(rockHeard.gameObject, bow);
    EXPECT_EQ(rockHeard.rigidbody, body);
    ASSERT_FALSE(rockHeard.contacts.empty());
    EXPECT_EQ(rockHeard.contacts[0].thisCollider, rockBox);
    EXPECT_EQ(rockHeard.contacts[0].otherCollider, bowBox);
    ASSERT_FALSE(boatProbe->collisions.empty());
    const eng::Collision& boatHeard = boatProbe->collisions.front();
    EXPECT_EQ(boatHeard.collider, rockBox);
    ASSERT_FALSE(boatHeard.contacts.empty());
    EXPECT_EQ(boatHeard.contacts[0].thisCollider, bowBox) << "the boat is told which of its colliders hit";
    EXPECT_EQ(boatHeard.contacts[0].otherCollider, rockBox);
}

// Who hears an object's events follows its components: a behaviour added during an overlap hears the
// rest of it, one switched off hears nothing more, one destroyed is never called again.
TEST_F(CallbacksTest, ReceiversFollowTheObjectsComponents)
{
    GameObject* zone = Make("Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true);
    GameObject* crate = Make("Crate", Vec3(0.0f));
    AddBox(crate, Vec3(1.0f));
    AddFloatingBody(crate);
    auto* first = crate->AddComponent<Probe>();

    world->FixedSteps(2);
    EXPECT_EQ(CallbackJournal::Of("Crate").size(), 3u) << "enter and two stays";
    crate->AddComponent<Probe>();
    world->FixedSteps(1);
    EXPECT_EQ(CallbackJournal::Of("Crate").size(), 5u) << "both probes hear the third step";
    first->SetEnabled(false);
    world->FixedSteps(1);
    EXPECT_EQ(CallbackJournal::Of("Crate").size(), 6u) << "only the second hears the fourth";
    eng::Destroy(crate->GetComponents<Probe>().back());
    world->FixedSteps(1); // destroyed at the end of this frame
    const size_t afterDestroy = CallbackJournal::Of("Crate").size();
    first->SetEnabled(true);
    world->FixedSteps(2);
    EXPECT_EQ(CallbackJournal::Of("Crate").size(), afterDestroy + 2) << "the first alone again";
}

TEST_F(CallbacksTest, SwitchingAnObjectOffEndsItsOverlapsAndItsEvents)
{
    struct Case {
        const char* name;
        std::function<void(GameObject*)> off;
        std::function<void(GameObject*)> on;
        bool moverHearsExit; // its behaviours are still running
    };
    const std::vector<Case> cases = {
        {"deactivate", [](GameObject* o) { o->SetActive(false); }, [](GameObject* o) { o->SetActive(true); }, false},
        {"disable collider", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); },
            [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallbackJournal::Lines().clear();
        const int start = int(StepCount());
        GameObject* zone = Make("Zone", Vec3(0.0f));
        AddBox(zone, Vec3(2.0f), true);
        zone->AddComponent<Probe>();
        GameObject* crate = Make("Crate", Vec3(0.0f));
        AddBox(crate, Vec3(1.0f));
        AddFloatingBody(crate);
        crate->AddComponent<Probe>();

        world->FixedSteps(3);
        c.off(crate);
        world->FixedSteps(3);
        Lines expected = Overlap("Zone", "Crate", start + 1, start + 3);
        EXPECT_EQ(CallbackJournal::Of("Zone"), expected) << "no events while off";
        Lines crateExpected = Overlap("Crate", "Zone", start + 1, start + 3);
        if (!c.moverHearsExit)
            crateExpected.pop_back();
        EXPECT_EQ(CallbackJournal::Of("Crate"), crateExpected);

        CallbackJournal::Lines().clear();
        c.on(crate);
        world->FixedSteps(1);
        EXPECT_EQ(CallbackJournal::Of("Zone"),
            (Lines{"Zone.Enter(Crate)@" + std::to_string(start + 7), "Zone.Stay(Crate)@" + std::to_string(start + 7)}))
            << "entered anew";
        eng::Destroy(zone);
        eng::Destroy(crate);
        world->FixedSteps(1);
    }
}

TEST_F(CallbacksTest, DestroyingObjectsInsideCallbacksIsSafe)
{
    // A fishing-spot pattern: the zone removes whatever enters it, and each removal spawns a new
    // object with its own collider inside the zone (created, activated and given components mid-callback).
    // The new ones carry rigid bodies: two colliders without one never meet.
    GameObject* zone = Make("Zone", Vec3(0.0f));
    AddBox(zone, Vec3(4.0f), true);
    auto* zoneProbe = zone->AddComponent<Probe>();
    for (int i = 0; i < 3; ++i) {
        GameObject* fish = Make("Fish" + std::to_string(i), Vec3(float(i) - 1.0f, 0.0f, 0.0f));
        AddBox(fish, Vec3(0.5f));
        AddFloatingBody(fish);
        fish->AddComponent<Probe>();
    }
    GameObject* spare = Make("Spare", Vec3(0.0f));
    spare->SetActive(false);
    int spawned = 0;
    zoneProbe->onStay = [&](Probe&, Collider* inOther) {
        eng::Destroy(inOther->gameObject());
        if (spawned < 1) {
            ++spawned;
            GameObject* fresh = Make("Fresh", Vec3(0.0f));
            AddBox(fresh, Vec3(0.5f), true);
            AddFloatingBody(fresh);
            fresh->AddComponent<Probe>();
            spare->SetActive(true);
            AddBox(spare, Vec3(0.5f));
            AddFloatingBody(spare);
        }
    };

    world->FixedSteps(3);
    const Lines expected = {
        "Zone.Enter(Fish0)@1",
        "Fish0.Enter(Zone)@1",
        "Zone.Stay(Fish0)@1", // destroyed: no Stay of its own
        "Zone.Enter(Fish1)@1",
        "Fish1.Enter(Zone)@1",
        "Zone.Stay(Fish1)@1",
        "Zone.Enter(Fish2)@1",
        "Fish2.Enter(Zone)@1",
        "Zone.Stay(Fish2)@1",
        "Zone.Exit(Fish0)@1",
        "Zone.Exit(Fish1)@1",
        "Zone.Exit(Fish2)@1", // told while still readable
        "Zone.Enter(Fresh)@2",
        "Fresh.Enter(Zone)@2",
        "Zone.Stay(Fresh)@2",
        "Zone.Enter(Spare)@2",
        "Zone.Stay(Spare)@2",
        "Zone.Exit(Fresh)@2",
        "Zone.Exit(Spare)@2",
    };
    EXPECT_EQ(CallbackJournal::Lines(), expected);
    EXPECT_EQ(GameObject::Find("Fish0"), nullptr);
    EXPECT_EQ(world->Physics().OverlapCount(), 0u);
    EXPECT_EQ(BodyCount(), 1u);
}

// The zone destroys itself from its own callback: nothing more is heard of it, and whoever was
// told of the overlap hears it end while the zone is still readable. An exit never comes without
// its enter.
TEST_F(CallbacksTest, DestroyingTheTriggerInItsOwnCallbackStopsItsEvents)
{
    struct Case {
        const char* name;
        bool onEnter; // else on its stay of step 3
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"in its first enter", true, {"Zone.Enter(A)@1"}},
        {"in a later stay", false,
            {"Zone.Enter(A)@1", "A.Enter(Zone)@1", "Zone.Stay(A)@1", "A.Stay(Zone)@1", //
                "Zone.Enter(B)@1", "B.Enter(Zone)@1", "Zone.Stay(B)@1", "B.Stay(Zone)@1", //
                "Zone.Stay(A)@2", "A.Stay(Zone)@2", "Zone.Stay(B)@2", "B.Stay(Zone)@2", //
                "Zone.Stay(A)@3", "A.Exit(Zone)@3", "B.Exit(Zone)@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject* zone = Make("Zone", Vec3(0.0f));
        AddBox(zone, Vec3(4.0f), true);
        auto* zoneProbe = zone->AddComponent<Probe>();
        auto destroySelf = [](Probe& inSelf, Collider*) { eng::Destroy(inSelf.gameObject()); };
        if (c.onEnter)
            zoneProbe->onEnter = destroySelf;
        else
            zoneProbe->onStay = [this, destroySelf](Probe& inSelf, Collider* inOther) {
                if (StepCount() + 1 == 3)
                    destroySelf(inSelf, inOther);
            };
        // Apart from each other, both inside the zone.
        for (const auto& [name, x] : {std::pair{"A", -1.0f}, std::pair{"B", 1.0f}}) {
            GameObject* o = Make(name, Vec3(x, 0.0f, 0.0f));
            AddBox(o, Vec3(0.5f));
            AddFloatingBody(o);
            o->AddComponent<Probe>();
        }
        world->FixedSteps(5);
        EXPECT_EQ(CallbackJournal::Lines(), c.expected);
        EXPECT_EQ(world->Physics().OverlapCount(), 0u);
    }
}

TEST_F(CallbacksTest, ObjectDestroyedDuringUpdateStillEndsItsOverlap)
{
    GameObject* zone = Make("Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true);
    zone->AddComponent<Probe>();
    GameObject* crate = Make("Crate", Vec3(0.0f));
    AddBox(crate, Vec3(1.0f));
    AddFloatingBody(crate);

    class DestroysSelf : public eng::Behaviour {
    public:
        int frames = 0;
        void Update() override
        {
            if (++frames == 2)
                eng::Destroy(gameObject());
        }
    };
    crate->AddComponent<DestroysSelf>();
    world->FixedSteps(4);
    EXPECT_EQ(CallbackJournal::Of("Zone"), Overlap("Zone", "Crate", 1, 2)) << "exit reported while readable";
}

TEST_F(CallbacksTest, DeliveryOrderIsRepeatable)
{
    auto run = [this] {
        CallbackJournal::Lines().clear();
        const int start = int(StepCount());
        std::vector<GameObject*> made;
        for (int i = 0; i < 4; ++i) {
            GameObject* z = Make("Z" + std::to_string(i), Vec3(float(i) * 1.5f, 0.0f, 0.0f));
            AddBox(z, Vec3(2.0f), true);
            z->AddComponent<Probe>();
            made.push_back(z);
        }
        GameObject* crate = Make("Crate", Vec3(-3.0f, 0.0f, 0.0f));
        AddBox(crate, Vec3(1.0f));
        AddFloatingBody(crate, Vec3(15.0f, 0.0f, 0.0f));
        crate->AddComponent<Probe>();
        made.push_back(crate);
        world->FixedSteps(40);
        for (GameObject* o : made)
            eng::Destroy(o);
        world->FixedSteps(1);
        Lines lines = CallbackJournal::Lines();
        // Steps relative to the run's start.
        for (std::string& l : lines) {
            const size_t at = l.find('@');
            l = l.substr(0, at + 1) + std::to_string(std::stoi(l.substr(at + 1)) - start);
        }
        return lines;
    };
    const Lines first = run();
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(run(), first);
}

} // namespace
