// The video-ad unlock counter: its line on first start and as the count grows, boat 1 on the fifth video, and
// the "WatchAd" button counting only videos that report their reward, through each ad backend.
#include "TestWorld.h"

#include "core/AppServices.h"
#include "core/GameManager.h"
#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "menus/PlayerSelectionHandler.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAds.h"
#include "platform/engine/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "promo/WatchAdManager.h"

#include <gtest/gtest.h>

namespace {

using eng::GameObject;

// Polls the backend inside the frame, where the app's pump does.
class Pump : public eng::Subsystem {
public:
    // Keeps only a reference, so the engine must outlive every frame in which the pump is called.
    explicit Pump(eng::Engine& ioEngine)
        : mEngine(ioEngine)
    {
    }
    void BeforeUpdate() override
    {
        // The pointer is null when a test runs without an ad SDK. The backend gets unscaled time,
        // the clock that does not follow the game's time scale.
        if (AppServices::ads)
            AppServices::ads->Update(mEngine.GetClock().unscaledTime);
    }

private:
    eng::Engine& mEngine;
};

// The settings carry a bare pointer, so the store must outlive the world built from them.
TestWorldSettings WithStore(eng::Store& ioStore)
{
    TestWorldSettings s;
    s.store = &ioStore;
    return s;
}

// Holds one simulated run of the app on a store that outlives it, so that calling Launch again
// acts as a restart. The members are public because the rows of ButtonCountsOnlyVideosThatPay
// reach them through a WatchAdTest reference, which protected access would not allow from a
// derived test class.
class WatchAdTest : public ::testing::Test {
public:
    WatchAdTest()
    {
        // These values are global to the process and would otherwise carry over from the test
        // before.
        GlobalVariables::ResetToDefaults();
        GameStates::ResetToDefaults();
    }
    ~WatchAdTest() override
    {
        // The world goes first because its pump reads AppServices::ads. The global is then cleared
        // before the members are destroyed, so it never points at a deleted backend.
        world.reset();
        AppServices::ads = nullptr;
    }

    // A fresh run on the store: the profile, and unless told otherwise the counter with its line.
    void Launch(const std::string& inBackend = "test", bool inCounter = true)
    {
        // The old world must be gone before the backend, the pump or the global it uses is
        // replaced. The store is left alone, which is how a second Launch finds what the first one
        // saved.
        world.reset();
        AppServices::ads = nullptr;
        // An empty name stands for a build without ads and leaves the pointer null. The assignment
        // destroys the previous backend, which is why the global was cleared just above.
        ads = inBackend.empty() ? nullptr : eng::CreateAds(inBackend, [](const std::string&) {});
        AppServices::ads = ads.get();
        world = std::make_unique<TestWorld>(WithStore(*store));
        pump = std::make_unique<Pump>(world->Engine());
        // Registered before the first frame, so the backend is polled from the start of the run.
        world->AddService(*pump);
        profile = GameObject::Create("GameManager")->AddComponent<GameManager>();
        counter = nullptr;
        if (inCounter) {
            text = GameObject::Create("WatchAdText")->AddComponent<eng::Text>();
            counter = GameObject::Create("WatchAdManager")->AddComponent<WatchAdManager>();
            // The line is attached before any frame runs, so the counter can fill it in the first
            // one.
            counter->_text = text;
        }
        world->Frames();
    }
    // The boat-selection screen, showing boat 1.
    PlayerSelectionHandler* ShowSelection()
    {
        // The selection is set after the component is created and before ResetData, which then
        // brings the screen's state, isPlayBtnEnable among it, in line with boat 1.
        auto* screen = GameObject::Create("PlayerSelectionHandler")->AddComponent<PlayerSelectionHandler>();
        GlobalVariables::i_CurrentTrainSelected = 1; // the screen opens on boat 0; the player steps to boat 1
        screen->ResetData();
        return screen;
    }
    std::string Line() const { return text ? text->text : "(no line)"; }
    // Reads the store and not the component, so a test sees what the next launch would find.
    int Count() const { return store->GetInt("videoCount"); }
    // True when the stored list starts with two owned entries, boat 0 and then boat 1.
    bool BoatOneOwned() const { return store->GetString("TRAINS").rfind("1#1#", 0) == 0; }
    // One step past the physics step that follows.
    void Step() { world->FixedSteps(1); }

    // Declared first and so destroyed last, since the world refers to it by pointer.
    std::unique_ptr<eng::MemoryStore> store = std::make_unique<eng::MemoryStore>();
    std::unique_ptr<eng::Ads> ads;
    // Members are destroyed in reverse order, which would take the pump before the world. The
    // explicit reset in the destructor is what gives the order noted here.
    std::unique_ptr<TestWorld> world; // goes before the pump and the backend
    std::unique_ptr<Pump> pump;
    // This pointer and the two below do not own their components. They belong to the current world
    // and must not be used once it is reset.
    GameManager* profile = nullptr;
    WatchAdManager* counter = nullptr;
    eng::Text* text = nullptr;
};

// The number shown is five less the count, held at zero: a count of 4 leaves 1, and a count of 9
// still shows 0. Ownership is decided first, so an owned boat hides the number whatever the count
// is.
TEST(WatchAdLine, SaysHowManyRemainAndNeverCountsBelowZero)
{
    struct Row {
        int count;
        bool owned;
        const char* line;
    };
    const Row rows[] = {
        {0, false, "Watch 5 video ads to unlock"}, {4, false, "Watch 1 video ads to unlock"},
        {5, false, "Watch 0 video ads to unlock"}, {9, false, "Watch 0 video ads to unlock"}, {5, true, "Boat 1 unlocked"},
        {12, true, "Boat 1 unlocked"}, {2, true, "Boat 1 unlocked"}, // bought with coins before the videos were done
    };
    for (const Row& r : rows)
        EXPECT_EQ(WatchAdManager::LineFor(r.count, r.owned), r.line) << r.count << (r.owned ? " owned" : "");
}

// Covers both a store without the key, which is created as 0, and one that already holds a count.
TEST_F(WatchAdTest, FirstStartCreatesTheCountAndAsksForFive)
{
    Launch();
    EXPECT_TRUE(store->HasKey("videoCount"));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Line(), "Watch 5 video ads to unlock") << "from the first frame";
    // Writing between two launches stands in for videos watched in an earlier session: 5 - 3
    // leaves 2.
    store->SetInt("videoCount", 3);
    Launch();
    EXPECT_EQ(Count(), 3) << "a kept count is not reset";
    EXPECT_EQ(Line(), "Watch 2 video ads to unlock");
}

// Calls the counting method directly, without any ad, to check the threshold from both sides.
TEST_F(WatchAdTest, FifthCountGivesBoatOneAndRefreshesTheScreenShown)
{
    Launch();
    // Must follow Launch, which replaces the world and everything in it.
    PlayerSelectionHandler* screen = ShowSelection();
    ASSERT_FALSE(screen->isPlayBtnEnable);
    for (int i = 0; i < 4; ++i)
        counter->CheckForVideoCount();
    // The line is brought up to date by the physics step and not by the count itself, so a step
    // has to pass before it is read.
    Step();
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Line(), "Watch 1 video ads to unlock");
    EXPECT_FALSE(BoatOneOwned());
    EXPECT_FALSE(screen->isPlayBtnEnable);

    // No frame or step runs between this call and the next three checks: the stored list, the
    // loaded profile and the visible screen must all change within the call.
    counter->CheckForVideoCount();
    EXPECT_TRUE(BoatOneOwned());
    EXPECT_EQ(profile->TRAINS[1], "1");
    EXPECT_TRUE(screen->isPlayBtnEnable) << "the screen refreshed at once";
    Step();
    EXPECT_EQ(Line(), "Boat 1 unlocked");

    counter->CheckForVideoCount(); // a further count changes nothing but the count
    Step();
    EXPECT_EQ(Count(), 6);
    EXPECT_TRUE(BoatOneOwned());
    EXPECT_EQ(Line(), "Boat 1 unlocked");
}

// The unlock must not depend on a selection screen or on a text being there. With four videos
// already stored, a single count reaches the fifth.
TEST_F(WatchAdTest, CountWithoutTheSelectionScreenStillGivesTheBoat)
{
    store->SetInt("videoCount", 4);
    Launch("test", false);
    // A counter on some other screen, without a line of its own.
    GameObject::Create("Elsewhere")->AddComponent<WatchAdManager>()->CheckForVideoCount();
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(BoatOneOwned());
    // Restarting on the same store shows that the boat was saved and not just set in the running
    // profile.
    Launch(); // the next visit
    EXPECT_EQ(profile->TRAINS[1], "1");
    EXPECT_EQ(Line(), "Boat 1 unlocked");
}

// The store is changed behind the counter's back, so the line can only be right if it is worked
// out again from the stored values.
TEST_F(WatchAdTest, LineFollowsTheStoredCountWithinOnePhysicsStep)
{
    Launch();
    store->SetInt("videoCount", 2); // whoever changed it
    Step();
    EXPECT_EQ(Line(), "Watch 3 video ads to unlock");
    // Ownership is held both in the store and in the loaded profile, so the two are changed
    // together to keep them in agreement.
    store->SetString("TRAINS", "1#1#0#0#0#0#0#0");
    profile->TRAINS[1] = "1";
    Step();
    EXPECT_EQ(Line(), "Boat 1 unlocked");
}

// Adding one to INT32_MAX would overflow a signed integer. The count has to stay where it is, and
// since it is far above five the boat is still given.
TEST_F(WatchAdTest, CountAtTheStoresLimitDoesNotWrapAround)
{
    store->SetInt("videoCount", INT32_MAX);
    Launch();
    counter->CheckForVideoCount();
    EXPECT_EQ(Count(), INT32_MAX);
    EXPECT_TRUE(BoatOneOwned());
}

// The button through each backend: what the player does with the video, and what is counted.
TEST_F(WatchAdTest, ButtonCountsOnlyVideosThatPay)
{
    // The play function acts out the player's part on the freshly launched fixture; count and line
    // are checked right after it returns.
    struct Row {
        const char* what;
        const char* backend; // "" for no ad SDK at all
        std::function<void(WatchAdTest&)> play;
        int count;
        const char* line; // just after the video
    };
    auto press = [](WatchAdTest& t) { t.counter->OnClickWatchAd(); };
    // Returns a function, so the seconds are captured by value to outlive this call. RunUntil
    // takes an absolute time, hence the addition of Now.
    auto wait = [](double inSeconds) { return [inSeconds](WatchAdTest& t) { t.world->RunUntil(t.world->Now() + inSeconds); }; };
    // The button is looked up at the moment of skipping, since it is expected only while a house
    // video shows. A failed ASSERT leaves this lambda alone, and the checks on the row still run.
    auto skipHouse = [](WatchAdTest& t) {
        GameObject* skip = t.world->Engine().FindObject(eng::HouseAds::cSkipName);
        ASSERT_NE(skip, nullptr);
        skip->GetComponent<eng::Button>()->Press();
    };
    // The waits sit on either side of a video's end: a test video has not paid at 0.8 seconds but
    // has at 1.1. In the skipped house row 4.0 + 1.5 gives 5.5 seconds, later than the 5.2 at
    // which a watched one has paid, so a late reward would show up in the count. The second press
    // during a test video must not add a second reward.
    const Row rows[] = {
        {"test: watched for its second", "test", [&](WatchAdTest& t) { press(t), wait(1.1)(t); }, 1,
            "Watch 4 video ads to unlock"},
        {"test: pressed again while it plays", "test",
            [&](WatchAdTest& t) {
                press(t);
                wait(0.5)(t);
                press(t);
                wait(1.0)(t);
            },
            1, "Watch 4 video ads to unlock"},
        {"test: not over yet", "test", [&](WatchAdTest& t) { press(t), wait(0.8)(t); }, 0, "Watch 5 video ads to unlock"},
        {"house: watched to the end", "house", [&](WatchAdTest& t) { press(t), wait(5.2)(t); }, 1, "Watch 4 video ads to unlock"},
        {"house: skipped", "house",
            [&](WatchAdTest& t) {
                press(t);
                wait(4.0)(t);
                skipHouse(t);
                wait(1.5)(t); // past the video's end
            },
            0, WatchAdManager::cSkipped},
        {"none: never available", "none", [&](WatchAdTest& t) { press(t), wait(0.1)(t); }, 0, WatchAdManager::cNoVideo},
        {"no ad SDK", "", [&](WatchAdTest& t) { press(t), wait(0.1)(t); }, 0, WatchAdManager::cNoVideo},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The world still points at the old store, so it must be destroyed before the store is
        // replaced. The new store makes each row start from zero.
        world.reset();
        store = std::make_unique<eng::MemoryStore>();
        Launch(r.backend);
        r.play(*this);
        EXPECT_EQ(Count(), r.count);
        EXPECT_EQ(Line(), r.line);
        EXPECT_FALSE(BoatOneOwned());
    }
}

// The notice has to survive a physics step, although such steps normally rewrite the line, and
// then give way once cNoticeSeconds have passed. The extra 0.1 keeps the check clear of the exact
// moment.
TEST_F(WatchAdTest, NoticeGivesWayToTheCountAgain)
{
    Launch("none");
    counter->OnClickWatchAd();
    Step();
    EXPECT_EQ(Line(), WatchAdManager::cNoVideo);
    world->RunUntil(world->Now() + WatchAdManager::cNoticeSeconds + 0.1);
    EXPECT_EQ(Line(), "Watch 5 video ads to unlock");
}

// The whole path in one process: button, backend, reward, count and unlock, with the open screen
// refreshed by the last reward.
TEST_F(WatchAdTest, FiveWatchedVideosUnlockTheBoat)
{
    Launch("test");
    PlayerSelectionHandler* screen = ShowSelection();
    // Each press waits 1.1 seconds, so the one-second video has paid before the next press; a
    // press during a running video would not count.
    for (int i = 0; i < WatchAdManager::cVideosToUnlock; ++i) {
        counter->OnClickWatchAd();
        world->RunUntil(world->Now() + 1.1);
    }
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(BoatOneOwned());
    EXPECT_TRUE(screen->isPlayBtnEnable);
    EXPECT_EQ(Line(), "Boat 1 unlocked");
}

} // namespace
