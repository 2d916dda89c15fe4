// The sharks: spawning over the sea's rectangle from the seeded generator, the list of every shark, and
// catching in the net's volume (never while it is switched off).
#include "LevelFixture.h"

#include "level/spwan_enemy_shark.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <limits>

namespace {

// Builds the spawner's surroundings by hand in an empty world, with no fixture scene loaded. The
// spawner works on its first frame, so a test sets seed and count, runs Frames and then reads
// enemy_sharks.
class SpawnTest : public LevelTest {
protected:
    // A spawner with a template standing for the prefab (inactive) and one shark placed by hand.
    spwan_enemy_shark* MakeSpawner(int inCount)
    {
        eng::GameObject* tpl = eng::GameObject::Create("Shark");
        tpl->tag = "shark";
        tpl->SetActive(false);
        // Far outside the spawn rectangle, below the water and turned by 90 degrees, so a copy
        // that kept any of the template's placement would fail the checks on position and heading.
        tpl->transform()->SetPosition(eng::Vec3(500.0f, -3.0f, 500.0f));
        tpl->transform()->SetEulerAngles(eng::Vec3(0.0f, 90.0f, 0.0f));
        // Shares the tag, so the spawner lists it, but has its own name, so the tests can tell it
        // from the copies.
        eng::GameObject* placed = eng::GameObject::Create("PlacedShark");
        placed->tag = "shark";
        auto* s = eng::GameObject::Create("Spawner")->AddComponent<spwan_enemy_shark>();
        s->enemy_shark = tpl;
        s->SharksToGenerate = inCount;
        return s;
    }
    // Returns the copies only, by value, so the result stays usable after the world they came from
    // is gone.
    std::vector<eng::Vec3> Positions(const spwan_enemy_shark& inSpawner)
    {
        std::vector<eng::Vec3> out;
        for (auto& r : inSpawner.enemy_sharks)
            if (r && r->name == "Shark")
                out.push_back(r->transform()->position());
        return out;
    }
};

} // namespace

// 300 copies and the hand-placed shark make 301; the inactive template is not listed. Each copy
// must be active, without a parent, at height 0 and facing along +z, whatever the template had.
TEST_F(SpawnTest, SharksAreScatteredOverTheRectangleFacingNorth)
{
    world->Engine().Random().seed(11);
    spwan_enemy_shark* spawner = MakeSpawner(300);
    Frames();
    ASSERT_EQ(spawner->enemy_sharks.size(), 301u) << "the copies and the shark placed by hand";
    EXPECT_EQ(world->CountLine("Here"), 1);
    EXPECT_EQ(world->CountLine("301"), 1);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (auto& r : spawner->enemy_sharks) {
        ASSERT_TRUE(r);
        if (r->name != "Shark")
            continue;
        const eng::Vec3 p = r->transform()->position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_TRUE(r->activeSelf());
        EXPECT_EQ(r->Parent(), nullptr);
        EXPECT_LT(glm::distance(r->transform()->forward(), eng::Vec3(0, 0, 1)), 1e-6f);
    }
    EXPECT_GE(minX, -30.0f);
    EXPECT_LE(maxX, 70.0f);
    EXPECT_GE(minZ, -40.0f);
    EXPECT_LE(maxZ, 50.0f);
    // The margins are five units wide. With 300 sharks over a width of 100, about 15 are expected
    // in each such strip along x, so an empty one points to a range that is too narrow.
    EXPECT_LT(minX, -25.0f) << "the whole rectangle is used";
    EXPECT_GT(maxX, 65.0f);
    EXPECT_LT(minZ, -35.0f);
    EXPECT_GT(maxZ, 45.0f);
    EXPECT_EQ(spwan_enemy_shark::mee(), spawner);
    EXPECT_EQ(&spawner->getEnemyDatas(), &spawner->enemy_sharks);
    // The calls just above logged the count once more, hence two lines now where there was one
    // after the start.
    EXPECT_EQ(world->CountLine("301"), 2);
}

TEST_F(SpawnTest, PlacesFollowTheSeed)
{
    // Every run gets a new world, and the seed is set before the first frame, when the places are
    // drawn. Two runs with seed 4 must agree exactly, and seed 5 must differ.
    auto run = [&](unsigned inSeed) {
        world = nullptr;
        world = std::make_unique<World>(store, LevelAssets());
        world->Engine().Random().seed(inSeed);
        spwan_enemy_shark* s = MakeSpawner(5);
        Frames();
        return Positions(*s);
    };
    const auto a = run(4), b = run(4), c = run(5);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A negative count behaves like 0. The list is still built and its size logged, so the last log
// line is "1" for the hand-placed shark.
TEST_F(SpawnTest, NoneToMakeListsOnlyTheSharksPlacedByHand)
{
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        spwan_enemy_shark* spawner = MakeSpawner(count);
        Frames();
        ASSERT_EQ(spawner->enemy_sharks.size(), 1u);
        EXPECT_EQ(spawner->enemy_sharks[0]->name, "PlacedShark");
        EXPECT_EQ(world->Log().back(), "1");
        // Clears the scene for the next count; a shark left over from this pass would be listed
        // there too and make the size 2.
        world->Engine().DestroySceneObjects();
        Frames();
    }
}

// A count no sea holds (a damaged scene) would never finish starting the level: the spawner makes its most.
TEST_F(SpawnTest, ACountBeyondTheMostMakesTheMostAndSaysSo)
{
    // The largest int is 2147483647, the number quoted in the message. The cap of 1000 and the
    // hand-placed shark give a list of 1001.
    spwan_enemy_shark* spawner = MakeSpawner(std::numeric_limits<int>::max());
    Frames();
    EXPECT_EQ(spawner->enemy_sharks.size(), size_t(spwan_enemy_shark::cMaxSharks) + 1)
        << "the most, and the shark placed by hand";
    EXPECT_EQ(world->CountContaining("SharksToGenerate 2147483647 is more than the 1000 a level can hold"), 1);
}

TEST_F(SpawnTest, MeeFindsTheSpawnerWhenNoneIsCached)
{
    spwan_enemy_shark* spawner = MakeSpawner(0);
    // Empties the cached pointer, so the next call has to search the scene. Once the spawner is
    // destroyed the same call must give null and not a stale pointer.
    spwan_enemy_shark::set_mee(nullptr);
    EXPECT_EQ(spwan_enemy_shark::mee(), spawner);
    eng::Destroy(spawner->gameObject());
    Frames();
    EXPECT_EQ(spwan_enemy_shark::mee(), nullptr);
}

namespace {

// The fixture level with the net's volume as a trigger and sharks moved by the test.
class CatchTest : public LevelTest {
protected:
    CatchTest()
    {
        // Physics joins the engine before the scene loads and before the net gets its collider, so
        // it is present for everything created afterwards.
        world->Engine().AddSubsystem(&physics);
        Load();
        auto* box = Object("SharkNet")->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = eng::Vec3(4.0f);
        Frames();
    }
    // The member physics is destroyed before the base class releases the world, so it has to be
    // detached here. The scene objects go first, while the system their colliders and bodies use
    // is still attached.
    ~CatchTest() override
    {
        world->Engine().DestroySceneObjects();
        world->Engine().RemoveSubsystem(&physics);
    }
    eng::GameObject* Swimmer(const std::string& inName, const std::string& inTag, float inX)
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->tag = inTag;
        o->transform()->SetPosition(eng::Vec3(inX, 0.0f, 0.0f));
        o->AddComponent<eng::BoxCollider>()->size = eng::Vec3(1.0f);
        // Kinematic, so the test alone moves it through its transform and neither gravity nor
        // contacts push it off course.
        o->AddComponent<eng::Rigidbody>()->isKinematic = true;
        return o;
    }
    // Moves it through the net, frame by frame.
    void SwimThrough(eng::GameObject* ioShark)
    {
        // The Ref turns empty when the shark is destroyed, which ends the loop at the catch. An
        // uncaught swimmer makes 24 steps from 6.0 to -5.5; steps of 0.5 are smaller than its own
        // size of 1, so it cannot jump over the net.
        eng::Ref<eng::GameObject> shark = ioShark;
        for (float x = 6.0f; x > -6.0f && shark; x -= 0.5f) {
            shark->transform()->SetPosition(eng::Vec3(x, 0.0f, 0.0f));
            Frames();
        }
    }

    eng::PhysicsSystem physics;
};

} // namespace

TEST_F(CatchTest, ASharkInTheNetIsCaughtAndShownAsABigFish)
{
    // Held as a Ref, because a plain pointer would dangle after the catch and could not show that
    // the shark is gone.
    eng::Ref<eng::GameObject> shark = Swimmer("Shark", "shark", 6.0f);
    SwimThrough(shark.Get());
    EXPECT_FALSE(shark.Get()) << "caught sharks are gone";
    EXPECT_EQ(Net()->BigFishCount, 1);
    EXPECT_EQ(world->CountLine("BFC:1"), 1);
    EXPECT_TRUE(Shown("BigFish"));
    EXPECT_TRUE(Shown("Canvas/FishCollectText"));
    EXPECT_EQ(TextOf("Canvas/FishCollectText"), "BIG FISH HAS BEEN CAUGHT");
    EXPECT_EQ(SharkCatchNet::instance.Get(), Net());
}

TEST_F(CatchTest, TwoCatchesCountTwiceAndTheFirstHideComes15SecondsAfterTheFirst)
{
    // Taken before the swim, which lasts at most 24 frames or 0.4 seconds, so the first catch lies
    // just after it. The fish is therefore still shown at 14.9 and hidden by about 15.3. If the
    // second catch, over five seconds later, restarted the wait, it would still be visible then.
    const double t0 = GameTime();
    SwimThrough(Swimmer("Shark1", "shark", 6.0f));
    Play(5.0);
    SwimThrough(Swimmer("Shark2", "shark", 6.0f));
    EXPECT_EQ(Net()->BigFishCount, 2);
    EXPECT_EQ(world->CountLine("BFC:2"), 1);
    while (GameTime() < t0 + 14.9)
        Frames();
    EXPECT_TRUE(Shown("BigFish"));
    Play(0.4);
    EXPECT_FALSE(Shown("BigFish")) << "the first catch's hide";
    EXPECT_FALSE(Shown("Canvas/FishCollectText"));
}

// Covers both conditions separately: a shark passing a net that is switched off, then an untagged
// body passing a net that is on. Both must survive, and the count, the display and the log stay
// untouched.
TEST_F(CatchTest, NothingIsCaughtWhileTheNetIsUpOrWhatEntersIsNoShark)
{
    Object("SharkNet")->SetActive(false); // the haul has the net up
    eng::Ref<eng::GameObject> shark = Swimmer("Shark", "shark", 6.0f);
    SwimThrough(shark.Get());
    ASSERT_TRUE(shark.Get());
    Object("SharkNet")->SetActive(true);
    eng::Ref<eng::GameObject> buoy = Swimmer("Buoy", "Untagged", 6.0f);
    SwimThrough(buoy.Get());
    EXPECT_TRUE(buoy.Get());
    EXPECT_EQ(Net()->BigFishCount, 0);
    EXPECT_FALSE(Shown("BigFish"));
    EXPECT_EQ(world->CountContaining("BFC:"), 0);
}

// The first shark swims just after the haul has begun and must come through. After 14 more seconds
// the net is active again and catches the second, so a count of 1 stands for the late shark alone.
TEST_F(CatchTest, TheHaulSwitchesTheNetOffAndOnAgain)
{
    Play(1.1);
    Object("Canvas/CollectFish_Btn")->SetActive(true);
    Fishing()->OnBtnColectFish();
    Frames();
    eng::Ref<eng::GameObject> early = Swimmer("Early", "shark", 6.0f);
    SwimThrough(early.Get());
    EXPECT_TRUE(early.Get()) << "a shark that reaches the net during a haul is not caught";
    Play(14.0);
    EXPECT_TRUE(Object("SharkNet")->activeSelf());
    SwimThrough(Swimmer("Late", "shark", 6.0f));
    EXPECT_EQ(Net()->BigFishCount, 1);
}
