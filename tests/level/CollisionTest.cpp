// The boat's contacts: a crash on an obstacle (effect, crash camera, fail panel, blast then jingle), once per
// run; fishing spots that drop the anchor and show the collect-fish button.
#include "LevelFixture.h"

#include "boat/BoatController.h"
#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "level/CollisionHandler.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace {

class CollisionTest : public LevelTest {
protected:
    CollisionTest()
    {
        world->Engine().AddSubsystem(&physics);
        Load();
        // The chosen boat gets a hull and the handler; it floats without gravity so the test steers it.
        boat = Object("Boats/Boat0");
        boat->transform()->SetPosition(eng::Vec3(0.0f, 0.5f, 0.0f));
        boat->transform()->SetRotation(eng::math::Identity());
        boat->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2.0f, 1.0f, 4.0f);
        handler = boat->AddComponent<CollisionHandler>();
        handler->_Particle = Template("CrashFx");
        handler->_crackers = Template("Crackers");
        Frames();
        body = boat->GetComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
    }
    ~CollisionTest() override
    {
        world->Engine().DestroySceneObjects();
        world->Engine().RemoveSubsystem(&physics);
    }

    // Kept switched off in the scene, as an effect template that would play at once otherwise.
    static eng::GameObject* Template(const std::string& inName)
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->transform()->SetPosition(eng::Vec3(100.0f, 0.0f, 100.0f));
        o->SetActive(false);
        return o;
    }
    eng::GameObject* Solid(const std::string& inName, const std::string& inTag, eng::Vec3 inPos)
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->tag = inTag;
        o->transform()->SetPosition(inPos);
        o->AddComponent<eng::BoxCollider>()->size = eng::Vec3(4.0f, 2.0f, 2.0f);
        return o;
    }
    eng::GameObject* Spot(const std::string& inName, eng::Vec3 inPos)
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->tag = "Fuel";
        o->transform()->SetPosition(inPos);
        auto* s = o->AddComponent<eng::SphereCollider>();
        s->isTrigger = true;
        s->radius = 2.0f;
        return o;
    }
    // Children of the boat with this name.
    int Attached(const std::string& inName)
    {
        int n = 0;
        for (auto& c : boat->Children())
            n += c->name == inName && !c->IsDestroyPending() && c->activeSelf();
        return n;
    }
    // A contact as the physics world reports it.
    void Hit(eng::GameObject* inOther, eng::Vec3 inPoint)
    {
        eng::Collision c;
        c.gameObject = inOther;
        c.collider = inOther->GetComponent<eng::Collider>();
        c.contacts.push_back({inPoint, eng::Vec3(0.0f, 0.0f, -1.0f)});
        handler->OnCollisionEnter(c);
    }

    eng::PhysicsSystem physics;
    eng::GameObject* boat = nullptr;
    CollisionHandler* handler = nullptr;
    eng::Rigidbody* body = nullptr;
};

} // namespace

TEST_F(CollisionTest, DrivingIntoAnObstacleCrashesOnceWithEffectCameraPanelAndSound)
{
    Solid("Rock", "Obstacle", eng::Vec3(0.0f, 0.5f, 6.0f));
    Fishing()->TotalFishCollection = 3;
    CameraOneShots();
    body->SetVelocity(eng::Vec3(0.0f, 0.0f, 5.0f));
    ASSERT_TRUE(world->FramesUntil([&] { return world->CountLine("Hit Something...") > 0; }, 120));

    EXPECT_TRUE(Profile()->isGameOver);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
    EXPECT_TRUE(Shown("Canvas/LF_PopUp"));
    EXPECT_EQ(TextOf("Canvas/LF_PopUp/LF_Coins"), "1500");
    EXPECT_EQ(CameraOneShots(), std::vector<std::string>{"blast@1"});

    // The effect and the crash view sit at the contact, between the bow (z 2) and the rock's face (z 5).
    ASSERT_EQ(Attached("CrashFx"), 1);
    ASSERT_EQ(Attached("LevelFailedCameraView"), 1);
    eng::GameObject* view = boat->transform()->Find("LevelFailedCameraView")->gameObject();
    const eng::Vec3 p = view->transform()->position();
    EXPECT_GT(p.z, 1.5f);
    EXPECT_LT(p.z, 5.5f);
    EXPECT_NEAR(glm::distance(boat->transform()->Find("CrashFx")->position(), p), 0.0f, 1e-4f);
    auto* cam = Get<CameraSmoothFollowWithRotation>("MainCamera");
    EXPECT_EQ(cam->target.Get(), view->transform()) << "the camera circles the crash point";
    EXPECT_FLOAT_EQ(cam->distance, 15.0f);

    // It moves with the boat.
    const eng::Vec3 offset = p - boat->transform()->position();
    boat->transform()->SetPosition(eng::Vec3(-20.0f, 0.5f, 0.0f));
    EXPECT_NEAR(glm::distance(view->transform()->position() - boat->transform()->position(), offset), 0.0f, 1e-4f);

    Play(2.4);
    EXPECT_TRUE(CameraOneShots().empty());
    Play(0.2);
    EXPECT_EQ(CameraOneShots(), std::vector<std::string>{"jingle@0.75"}) << "the jingle 2.5 s after the blast";
    Play(3.0);
    EXPECT_TRUE(CameraOneShots().empty());
    EXPECT_EQ(world->CountLine("Hit Something..."), 1);
}

TEST_F(CollisionTest, OnlyTheFirstEndOfARunCounts)
{
    struct Case {
        const char* name;
        const char* tag;
        bool overBefore; // completed, timed out or crashed already
        bool crashes;
    };
    const Case cases[] = {
        {"an obstacle in play", "Obstacle", false, true},
        {"an obstacle after the run ended", "Obstacle", true, false},
        {"another tag", "shark", false, false},
        {"no tag", "Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile()->isGameOver = c.overBefore;
        const int hits = world->CountLine("Hit Something...");
        const int paid = world->CountContaining("TOTAL COINS :");
        eng::GameObject* thing = Solid(std::string("Thing ") + c.name, c.tag, eng::Vec3(0.0f, 0.5f, 8.0f));
        Hit(thing, eng::Vec3(0.0f, 0.5f, 2.0f));
        EXPECT_EQ(world->CountLine("Hit Something...") - hits, c.crashes ? 1 : 0);
        EXPECT_EQ(world->CountContaining("TOTAL COINS :") - paid, c.crashes ? 1 : 0);
        EXPECT_EQ(Profile()->isGameOver, c.overBefore || c.crashes);
        if (c.crashes) {
            // A second obstacle: no second effect, panel, reward or blast.
            CameraOneShots();
            Hit(Solid("Second rock", "Obstacle", eng::Vec3(3.0f, 0.5f, 0.0f)), eng::Vec3(1.0f, 0.5f, 0.0f));
            EXPECT_EQ(world->CountLine("Hit Something...") - hits, 1);
            EXPECT_EQ(world->CountContaining("TOTAL COINS :") - paid, 1);
            EXPECT_EQ(Attached("CrashFx"), 1);
            EXPECT_EQ(Attached("LevelFailedCameraView"), 1);
            EXPECT_TRUE(CameraOneShots().empty());
        }
        Profile()->isGameOver = false;
    }
}

TEST_F(CollisionTest, CrashWithoutContactPointsUsesTheBoatsPosition)
{
    eng::Collision c;
    c.gameObject = Solid("Rock", "Obstacle", eng::Vec3(0.0f, 0.5f, 8.0f));
    handler->OnCollisionEnter(c);
    ASSERT_EQ(Attached("LevelFailedCameraView"), 1);
    EXPECT_NEAR(
        glm::distance(boat->transform()->Find("LevelFailedCameraView")->position(), boat->transform()->position()), 0.0f, 1e-4f);
}

TEST_F(CollisionTest, ReachingAFishingSpotUsesItOnceDropsTheAnchorAndOffersTheHaul)
{
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "after the run ended" : "in play");
        Profile()->isGameOver = over;
        BoatController::instance->isAnchorDown = false;
        Object("Canvas/CollectFish_Btn")->SetActive(false);
        const int crackers = Attached("Crackers");
        eng::Ref<eng::GameObject> spot = Spot("Spot", boat->transform()->position() + eng::Vec3(0.0f, 0.0f, 1.0f));
        // Several fixed steps in one frame still use the spot once.
        world->Frames(1, 0.07);
        EXPECT_FALSE(spot.Get()) << "the spot is gone after the frame";
        EXPECT_EQ(Attached("Crackers"), crackers + 1);
        EXPECT_TRUE(BoatController::instance->isAnchorDown);
        EXPECT_TRUE(Shown("Canvas/CollectFish_Btn"));
    }
}

TEST_F(CollisionTest, OtherTriggersAreNotFishingSpots)
{
    eng::GameObject* zone = Spot("Zone", boat->transform()->position());
    zone->tag = "Untagged";
    Frames(3);
    EXPECT_NE(Object("Zone"), nullptr);
    EXPECT_EQ(Attached("Crackers"), 0);
    EXPECT_FALSE(BoatController::instance->isAnchorDown);
    EXPECT_FALSE(Shown("Canvas/CollectFish_Btn"));
}

TEST_F(CollisionTest, DisableColliderSwitchesOffTheGivenColliderOnly)
{
    handler->DisableCollider();
    auto* hull = boat->GetComponent<eng::BoxCollider>();
    EXPECT_TRUE(hull->IsEnabled()) << "no collider given: nothing happens";
    handler->_cCollider = hull;
    handler->DisableCollider();
    EXPECT_FALSE(hull->IsEnabled());
}

// The end point completes the run once. "LC_Close" clears the end flag for the next level while this scene
// runs on until the end of the frame; a physics step in that frame, with the boat still at rest inside,
// must not complete the level a second time (paying again and counting two levels on).
TEST_F(CollisionTest, EndPointCompletesOnceEvenAfterTheResultButtonClearsTheFlag)
{
    eng::GameObject* end = eng::GameObject::Create("EndStation");
    end->transform()->SetPosition(eng::Vec3(0.0f, 0.5f, 0.0f));
    auto* volume = end->AddComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    volume->size = eng::Vec3(20.0f, 6.0f, 20.0f);
    GlobalVariables::iCurrentLevel = 1;
    Fishing()->TotalFishCollection = Level()->TargetFishCollection;
    body->SetVelocity(eng::Vec3(0.0f));
    ASSERT_TRUE(world->FramesUntil([&] { return world->CountLine("LevelComplete Here") > 0; }, 60));
    const int coins = Profile()->totalCoins;
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 2);

    for (int frame = 0; frame < 3; ++frame) {
        body->SetVelocity(eng::Vec3(0.0f));
        Profile()->isGameOver = false; // as "LC_Close" leaves it, for the next level
        Frames();
    }
    EXPECT_EQ(world->CountLine("LevelComplete Here"), 1);
    EXPECT_EQ(Profile()->totalCoins, coins);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 2);
}

// The same for a crash: a second obstacle met after "LF_Retry" cleared the flag, before the scene is reloaded.
TEST_F(CollisionTest, SecondObstacleAfterTheResultButtonClearsTheFlagChangesNothing)
{
    eng::GameObject* rock = Solid("Rock", "Obstacle", eng::Vec3(0.0f, 0.5f, 6.0f));
    Fishing()->TotalFishCollection = 2;
    Hit(rock, eng::Vec3(0.0f, 0.5f, 5.0f));
    ASSERT_EQ(world->CountLine("Hit Something..."), 1);
    const int coins = Profile()->totalCoins;
    CameraOneShots();

    Profile()->isGameOver = false; // as "LF_Retry" leaves it
    Hit(rock, eng::Vec3(0.0f, 0.5f, 5.0f));
    EXPECT_EQ(world->CountLine("Hit Something..."), 1);
    EXPECT_EQ(Attached("LevelFailedCameraView"), 1);
    EXPECT_EQ(Profile()->totalCoins, coins);
    EXPECT_TRUE(CameraOneShots().empty()) << "no second blast";
}
