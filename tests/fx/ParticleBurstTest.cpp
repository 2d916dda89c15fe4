// Particle bursts without a GPU: what they throw, how the pieces fly, that they clean up after themselves,
// that pause holds them, that bad data is cut down, and the game's two effect prefabs.
#include "TestWorld.h"

#include "platform/fx/ParticleBurst.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::Vec3;
using eng::Vec4;

// Runs particle bursts in a real engine world, stepped at a fixed 60 frames per second, and looks
// at the child objects they create as pieces. Each test makes a burst, sets its fields before the
// first frame, then steps and reads positions, scales and materials. Frame counts stand for game
// time, so the expected values follow from count / 60. A burst removes its own object when it has
// played out, so tests that run that far watch it through a Ref, which turns false, instead of a
// bare pointer.
constexpr double cFrame = 1.0 / 60.0;

class Burst : public ::testing::Test {
protected:
    Burst()
    {
        dir = FreshTestFolder("bg_fx", {"scenes"});
        // Works on a copy, so a test can write scenes beside the prefabs without touching the
        // source tree.
        fs::copy(fs::path(BOATGAME_SOURCE_DIR) / "assets" / "prefabs", dir / "prefabs",
            fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A fixed seed, so the scatter is the same in every run.
        Restart(7);
    }
    ~Burst() override
    {
        // The world uses this folder as its assets root, so it goes before the folder does.
        world.reset();
        fs::remove_all(dir);
    }
    void Restart(uint64_t inSeed)
    {
        // Ends the old world before the new one is built. Assigning the new pointer alone would
        // construct the second world while the first still exists, and objects are created through
        // static calls that take no world.
        world.reset();
        TestWorldSettings s;
        s.engine.seed = inSeed;
        s.engine.assetsRoot = dir;
        world = std::make_unique<TestWorld>(s);
    }
    void Frames(int inCount) { world->Frames(inCount, cFrame); }
    // A burst on a new object; the test sets its fields before the first frame starts it.
    eng::ParticleBurst* Make(const char* inName = "Effect", Vec3 inAt = Vec3(0.0f))
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->transform()->SetPosition(inAt);
        return o->AddComponent<eng::ParticleBurst>();
    }
    // Every piece from the same point at the same speed and with the same life.
    static void NoScatter(eng::ParticleBurst& ioBurst)
    {
        ioBurst.radius = 0.0f;
        ioBurst.speedSpread = 0.0f;
        ioBurst.lifetimeSpread = 0.0f;
    }
    // A burst's pieces are its direct children named "Piece"; other children, such as bursts
    // nested below it, are left out, and so are pieces already marked for destruction. The
    // pointers are good only until a later frame removes the pieces.
    static std::vector<eng::GameObject*> Pieces(const eng::ParticleBurst& inBurst)
    {
        std::vector<eng::GameObject*> out;
        for (auto& c : inBurst.gameObject()->Children())
            if (c->name == "Piece" && !c->IsDestroyPending())
                out.push_back(c.get());
        return out;
    }
    fs::path dir;
    std::unique_ptr<TestWorld> world; // made again for another seed
};

TEST_F(Burst, ThrowsItsPiecesWhenItStartsEachAMeshInOneOfTheColours)
{
    eng::ParticleBurst* b = Make("Effect", {3, 1, 2});
    b->count = 7;
    b->mesh = "sphere";
    // Equal start and end sizes keep the scale at 0.2 whatever age the pieces have when they are
    // read.
    b->size = b->endSize = 0.2f;
    b->unlit = true;
    b->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    EXPECT_FALSE(b->Emitted());
    EXPECT_TRUE(Pieces(*b).empty()) << "nothing before the start";
    Frames(1);
    ASSERT_TRUE(b->Emitted());
    nlohmann::json dump;
    b->DumpState(dump);
    EXPECT_EQ(dump["burst"], nlohmann::json({{"emitted", true}, {"pieces", 7}}));
    const std::vector<eng::GameObject*> pieces = Pieces(*b);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(b->AliveCount(), 7);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        auto* filter = pieces[i]->GetComponent<eng::MeshFilter>();
        auto* renderer = pieces[i]->GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(filter && renderer);
        EXPECT_EQ(filter->MeshName(), "sphere");
        ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
        // With seven pieces and three colours the indices run 0, 1, 2, 0, 1, 2, 0.
        EXPECT_EQ(renderer->sharedMaterials[0].color, b->colors[i % 3]) << "colours in turn";
        EXPECT_TRUE(renderer->sharedMaterials[0].unlit);
        EXPECT_LT(glm::distance(pieces[i]->transform()->position(), Vec3(3, 1, 2)), 0.5f) << "they start at the burst";
        EXPECT_NEAR(pieces[i]->transform()->localScale.x, 0.2f, 1e-4f);
    }
}

TEST_F(Burst, ADelayHoldsTheThrowForThatMuchGameTime)
{
    eng::ParticleBurst* b = Make();
    b->delay = 0.4f;
    // 20 frames are 0.33 s, short of the 0.4 s delay. The 60 paused frames add nothing, and six
    // more bring the total to 0.43 s.
    Frames(20);
    EXPECT_FALSE(b->Emitted());
    EXPECT_TRUE(Pieces(*b).empty());
    eng::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FALSE(b->Emitted()) << "the wait counts game time";
    eng::Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_TRUE(b->Emitted());
    EXPECT_EQ(int(Pieces(*b).size()), b->count);
}

TEST_F(Burst, PiecesFlyOutInTheConeAndFallUnderGravity)
{
    // A tipped object throws along its own up axis: here +x.
    eng::ParticleBurst* b = Make();
    b->transform()->SetEulerAngles({0, 0, -90});
    NoScatter(*b);
    b->count = 40;
    b->spread = 20.0f;
    b->speed = 5.0f;
    b->gravity = 0.0f;
    // Far longer than the test, so no piece expires before it is measured.
    b->lifetime = 10.0f;
    Frames(31); // half a second of flight after the start's frame
    for (eng::GameObject* p : Pieces(*b)) {
        const Vec3 at = p->transform()->position();
        // The frame that starts the burst already moves the pieces, so all 31 frames count: 5 * 31
        // / 60 is about 2.58.
        EXPECT_NEAR(glm::length(at), 5.0f * 31 * cFrame, 1e-3f) << "straight out at its speed";
        // The x of the unit vector is the cosine of the angle to +x, the axis of the cone.
        EXPECT_LE(glm::degrees(std::acos(glm::normalize(at).x)), 20.0f + 1e-2f) << "inside the cone";
    }

    // Thrown straight up, a piece rises v^2 / 2g and comes back down.
    eng::ParticleBurst* up = Make("Up");
    NoScatter(*up);
    up->count = 1;
    up->spread = 0.0f;
    // A speed equal to the default gravity makes the numbers easy: the top is at 9.81 / 2 = 4.905
    // after one second, and the piece is back after two, which is the 120 frames below. The
    // lifetime of 3 s keeps it alive for all of them.
    up->speed = 9.81f;
    up->lifetime = 3.0f;
    float highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        highest = std::max(highest, Pieces(*up)[0]->transform()->position().y);
    }
    EXPECT_NEAR(highest, 9.81f / 2.0f, 0.1f);
    EXPECT_LT(Pieces(*up)[0]->transform()->position().y, 0.2f) << "back down after two seconds";
}

TEST_F(Burst, PiecesGrowFadeAndTheBurstRemovesItsObjectWhenPlayedOut)
{
    eng::ParticleBurst* b = Make();
    b->count = 10;
    b->lifetime = 1.0f;
    b->lifetimeSpread = 0.0f;
    b->size = 0.2f;
    b->endSize = 1.0f;
    b->colors = {{1, 0.8f, 0.2f, 1}};
    b->colorOverLife = true;
    b->endColor = {0.2f, 0.2f, 0.2f, 0};
    eng::Ref<eng::GameObject> object = b->gameObject();
    Frames(30); // about half its life
    eng::GameObject* piece = Pieces(*b).at(0);
    // Halfway from 0.2 to 1.0 is 0.6, and the alpha is halfway from 1 to 0. The tolerance covers a
    // frame or so of difference in age.
    EXPECT_NEAR(piece->transform()->localScale.x, 0.6f, 0.03f);
    EXPECT_NEAR(piece->GetComponent<eng::MeshRenderer>()->sharedMaterials[0].color.a, 0.5f, 0.03f);
    // 59 frames in all, 0.98 s of a life of 1 s; the three after the check bring it to 1.03 s.
    Frames(29);
    EXPECT_TRUE(object) << "still playing just before the end";
    Frames(3);
    EXPECT_FALSE(object) << "gone once every piece expired";
}

TEST_F(Burst, AParentWaitsForTheBurstsBelowItThatPlay)
{
    eng::ParticleBurst* fire = Make("Crash");
    fire->lifetime = 0.5f;
    fire->lifetimeSpread = 0.0f;
    eng::GameObject* smokeObject = eng::GameObject::Create("Smoke", fire->transform());
    auto* smoke = smokeObject->AddComponent<eng::ParticleBurst>();
    smoke->lifetime = 1.5f;
    smoke->lifetimeSpread = 0.0f;
    eng::GameObject* offObject = eng::GameObject::Create("Off", fire->transform());
    // A disabled burst never plays, so it would never report an end. Waiting for it would keep the
    // whole effect alive for good.
    offObject->AddComponent<eng::ParticleBurst>()->SetEnabled(false);
    eng::Ref<eng::GameObject> crash = fire->gameObject();
    // After 1 s the fire's own pieces, with a life of 0.5 s, are gone, but removing its object
    // would take the smoke below it along. At 100 frames, 1.67 s, the smoke is over too.
    Frames(60);
    EXPECT_TRUE(crash) << "the smoke still plays";
    EXPECT_EQ(fire->AliveCount(), 0);
    Frames(40);
    EXPECT_FALSE(crash) << "all gone after the smoke; a burst switched off is not waited for";
}

TEST_F(Burst, PauseHoldsThePiecesAndDisablingFreezesThem)
{
    eng::ParticleBurst* b = Make();
    b->lifetime = 1.0f;
    b->lifetimeSpread = 0.0f;
    eng::Ref<eng::GameObject> object = b->gameObject();
    Frames(10);
    const Vec3 at = Pieces(*b).at(0)->transform()->position();
    eng::Time::SetTimeScale(0.0f);
    // More than three seconds of frames against a life of 1 s, so pieces that aged during the
    // pause would be gone.
    Frames(200);
    EXPECT_TRUE(object) << "game time stands still";
    EXPECT_EQ(Pieces(*b).at(0)->transform()->position(), at);
    eng::Time::SetTimeScale(1.0f);
    b->SetEnabled(false);
    // Disabling must stop ageing as well as movement: these 100 frames alone are longer than a
    // piece's life.
    Frames(100);
    EXPECT_EQ(Pieces(*b).at(0)->transform()->position(), at);
    b->SetEnabled(true);
    // Together with the first ten frames this makes 70 of active time, just past the 1 s life.
    Frames(60);
    EXPECT_FALSE(object);
}

TEST_F(Burst, BadNumbersAreCutDownAndNeverCrash)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*set)(eng::ParticleBurst&);
        int alive; // after the first frame
    };
    // 24 is the default number of pieces, expected where a case leaves the count alone. Bad
    // speeds, sizes and colours still give a full throw, while a negative count or lifetime gives
    // none.
    const Case cases[] = {
        {"too many", [](eng::ParticleBurst& b) { b.count = 1000000; }, eng::ParticleBurst::cMaxCount},
        {"negative count", [](eng::ParticleBurst& b) { b.count = -5; }, 0},
        {"no colours", [](eng::ParticleBurst& b) { b.colors.clear(); }, 24},
        {"not-a-number speed and size",
            [](eng::ParticleBurst& b) {
                b.speed = std::nanf("");
                b.size = std::nanf("");
                b.gravity = INFINITY;
            },
            24},
        {"negative lifetime", [](eng::ParticleBurst& b) { b.lifetime = -1.0f; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::ParticleBurst* b = Make(c.what);
        c.set(*b);
        eng::Ref<eng::GameObject> object = b->gameObject();
        eng::Ref<eng::ParticleBurst> burst = b; // a burst with nothing to throw is gone after its first frame
        Frames(1);
        // A burst that has already removed itself counts as having no pieces alive.
        EXPECT_EQ(burst ? burst->AliveCount() : 0, c.alive);
        if (burst) {
            // One NaN or infinity carried into a position or scale would spread through every
            // later frame, so both are checked right after the first.
            for (eng::GameObject* p : Pieces(*burst))
                EXPECT_TRUE(std::isfinite(p->transform()->position().y) && std::isfinite(p->transform()->localScale.x));
        }
        Frames(200);
        EXPECT_FALSE(object) << "it still ends";
    }
    EXPECT_EQ(world->CountContaining("1000000 pieces asked for; it throws 512"), 1);
}

TEST_F(Burst, TheSameSeedThrowsTheSamePiecesAndAnotherSeedOthers)
{
    // Each throw gets a new world, so the random numbers start again from the seed. Positions are
    // returned by value because the next restart destroys the pieces.
    const auto throwOnce = [&](uint64_t inSeed) {
        Restart(inSeed);
        Make("Effect", {1, 2, 3});
        Frames(20);
        std::vector<Vec3> at;
        for (eng::GameObject* p : Pieces(*eng::GameObject::Find("Effect")->GetComponent<eng::ParticleBurst>()))
            at.push_back(p->transform()->position());
        return at;
    };
    const std::vector<Vec3> first = throwOnce(11);
    // Compared exactly, without a tolerance: the same seed must repeat every position to the last
    // digit.
    EXPECT_EQ(throwOnce(11), first);
    EXPECT_NE(throwOnce(12), first);
}

// The game's effects, loaded from their prefabs into a small scene.
TEST_F(Burst, TheCrashAndTheCelebrationPlayOutAndRemoveThemselves)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the scene is loaded.
    std::ofstream(dir / "scenes" / "Effects.json") << R"({"objects": [
        {"prefab": "CrashEffect", "position": [0, 0, 0]},
        {"prefab": "SpotCelebration", "position": [10, 0, 0]}]})";
    const bool loaded = world->Engine().GetScenes().LoadSceneNow("Effects");
    // Comes before the assert so that a failed load shows its reasons. Any logged line fails the
    // test, even if the scene did load.
    for (const auto& line : world->Engine().GetLog().Lines())
        ADD_FAILURE() << line;
    ASSERT_TRUE(loaded);
    for (const char* name : {"CrashEffect", "SpotCelebration"}) {
        SCOPED_TRACE(name);
        eng::GameObject* root = eng::GameObject::Find(name);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<eng::ParticleBurst>(), nullptr);
    }
    eng::Ref<eng::GameObject> crash = eng::GameObject::Find("CrashEffect");
    eng::Ref<eng::GameObject> party = eng::GameObject::Find("SpotCelebration");
    Frames(2);
    int pieces = 0;
    // Walks all objects rather than the children of the two roots, since the bursts nested in a
    // prefab hold their own pieces.
    world->Engine().ForEachObject([&](eng::GameObject& o) {
        pieces += o.name == "Piece";
        return true;
    });
    EXPECT_GE(pieces, 60) << "a burst worth seeing";
    Frames(60 * 5);
    EXPECT_FALSE(crash);
    EXPECT_FALSE(party);
}

} // namespace
