// Level start, the countdown, the single end of a run, the rewards, the click table, the pause on focus
// loss and the interstitial after a result.
#include "LevelFixture.h"

#include "boat/BoatController.h"
#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "core/MyAppStart.h"
#include "level/SoundButtonIcon.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <limits>

namespace {

// Reads the store itself and not the profile in memory, so a test sees what was really saved.
int StoredCoins(eng::Store& inStore) { return inStore.GetInt("totalCoins"); }

bool Contains(const std::vector<std::string>& inList, const std::string& inItem)
{
    return std::find(inList.begin(), inList.end(), inItem) != inList.end();
}

} // namespace

// Runs the first, a middle and the last of the eight boats through one world, reloading the scene
// for each, so a choice must also replace what the previous pass left in the static instances.
TEST_F(LevelTest, StartShowsTheChosenBoatAndTheCameraFollowsItsView)
{
    for (int chosen : {0, 5, 7}) {
        SCOPED_TRACE(chosen);
        GlobalVariables::i_CurrentTrainSelected = chosen;
        Load();
        // Set between the load and the first frame, because the objects start on that frame and
        // the start is what has to clear the flag.
        Profile()->isGameOver = true; // left over from an earlier run
        Frames();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Object("Boats/Boat" + std::to_string(i))->activeSelf(), i == chosen) << i;
        auto* cam = Get<CameraSmoothFollowWithRotation>("MainCamera");
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->enabled());
        Frames();
        EXPECT_EQ(cam->target.Get(), Object("Boats/Boat" + std::to_string(chosen) + "/View")->transform());
        EXPECT_EQ(BoatController::instance.Get(), Get<BoatController>("Boats/Boat" + std::to_string(chosen)));
        EXPECT_FALSE(Profile()->isGameOver);
        EXPECT_EQ(LevelManager::instance.Get(), Level());
        EXPECT_EQ(InGameUI::instance.Get(), Ui());
    }
}

// The boats are numbered 0 to 7, so choice 9 matches none. The clock must run all the same: after
// one frame and 2.0 seconds two whole seconds have passed, and 150 - 2 = 148 seconds reads as
// 02:28.
TEST_F(LevelTest, NoBoatForTheChoiceIsReportedAndTheLevelStillRuns)
{
    GlobalVariables::i_CurrentTrainSelected = 9;
    Start();
    EXPECT_EQ(world->CountContaining("no boat in Ships for boat 9"), 1);
    Play(2.0);
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 02:28");
}

// LevelTime is changed after Load and before the first frame, since the level reads it when it
// starts. The cases cover padding of both fields (9 gives 00:09), a carry into minutes (65 gives
// 01:05) and two-digit minutes (600 gives 10:00).
TEST_F(LevelTest, CountdownTextStartsAtTheLevelTimeAndStepsWithTheWholeSecond)
{
    struct Case {
        int levelTime;
        const char* first;
    };
    const Case cases[] = {{150, "Time 02:30"}, {65, "Time 01:05"}, {600, "Time 10:00"}, {9, "Time 00:09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelTime);
        Load();
        Level()->LevelTime = c.levelTime;
        Frames();
        EXPECT_EQ(TextOf("Canvas/Time_text"), c.first);
    }

    // Started at game time 0.9 (whole second 0), the first step comes at 1.0, a tenth of a second later.
    world = nullptr;
    world = std::make_unique<World>(store, LevelAssets());
    // Frames last 1/60 s, so the loop stops after 53 of them, at about 0.883. The frame inside
    // Start brings the clock to 0.9, still in second 0, and six more reach 1.0.
    while (GameTime() < 0.88)
        Frames();
    Start();
    ASSERT_LT(GameTime(), 1.0);
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 02:30");
    while (GameTime() < 1.0 - 1e-9)
        Frames();
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 02:29");
}

// A level started after the first second with the largest LevelTime a scene can hold: the remaining time is
// worked out without a signed overflow (which the sanitizer build fails on) and counts down, with no time-out.
TEST_F(LevelTest, LargestLevelTimeCountsDownInsteadOfWrappingToATimeOut)
{
    // Moves the clock past the first second, so that start_time is at least 1 and adding it to the
    // largest int would not fit. At game time 0 the test would prove nothing, which is why
    // start_time is asserted below.
    Play(1.5);
    Load();
    Level()->LevelTime = std::numeric_limits<int>::max();
    Frames();
    ASSERT_GE(Level()->start_time, 1);
    Play(2.0);
    EXPECT_EQ(world->CountLine("Timer OFF"), 0);
    EXPECT_FALSE(Shown("Canvas/LF_PopUp"));
    // Only about two seconds have gone by, so a margin of five allows for whole-second steps and
    // still rules out a wrapped value.
    EXPECT_GT(Level()->temp_time, std::numeric_limits<int>::max() - 5);
}

// After 3.5 seconds three whole seconds are gone: 150 - 3 = 147, or 02:27. The clock then stands a
// little past 3.5, so 0.6 seconds more after closing the panel crosses second 4 and gives 02:26.
// Had the paused frames counted, the text would have dropped by about ten seconds.
TEST_F(LevelTest, PauseFreezesTheCountdownAndClosingLeavesTheTimeUnchanged)
{
    Start();
    Play(3.5);
    const std::string before = TextOf("Canvas/Time_text");
    EXPECT_EQ(before, "Time 02:27");
    Ui()->OnClick("Pause");
    EXPECT_TRUE(Shown("Canvas/PausePopUp"));
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // Counts frames instead of calling Play, which waits for game time that a time scale of 0
    // holds still.
    Frames(600);
    EXPECT_EQ(TextOf("Canvas/Time_text"), before);
    EXPECT_EQ(Level()->temp_time, 147);
    Ui()->OnClick("pClose");
    EXPECT_FALSE(Shown("Canvas/PausePopUp"));
    Frames();
    EXPECT_EQ(TextOf("Canvas/Time_text"), before);
    Play(0.6);
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 02:26");
}

// Failure pays 500 a fish, half the completion rate of 1000, so 4 fish give 2000. The stored 2100
// includes the 100 coins the profile had before the run.
TEST_F(LevelTest, TimeOutFailsTheRunOnceWithTheJingleAndHalfRateFish)
{
    Load();
    Level()->LevelTime = 2;
    Fishing()->TotalFishCollection = 4;
    Frames();
    Play(2.5);
    EXPECT_EQ(world->CountLine("Timer OFF"), 1);
    EXPECT_TRUE(Profile()->isGameOver);
    EXPECT_TRUE(Shown("Canvas/LF_PopUp"));
    EXPECT_FALSE(Shown("Canvas/LC_PopUp"));
    EXPECT_EQ(TextOf("Canvas/LF_PopUp/LF_Coins"), "2000");
    EXPECT_EQ(TextOf("Canvas/LF_PopUp/LF_CollectedCoinsINLevel"), "2000");
    EXPECT_EQ(StoredCoins(store), 2100);
    EXPECT_EQ(CameraOneShots(), std::vector<std::string>{"jingle@0.75"});
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 00:00");
    // The countdown stays at zero for these five seconds, so an end that was not guarded would
    // log, pay and play the jingle again on later frames.
    Play(5.0);
    EXPECT_EQ(world->CountLine("Timer OFF"), 1);
    EXPECT_EQ(world->CountContaining("TOTAL COINS :"), 1);
    EXPECT_TRUE(CameraOneShots().empty());
}

// A result button clears the shared end flag for the next level, but the scene it leaves still runs to the
// end of that frame: the countdown, already at zero, must not end the run a second time and pay again.
TEST_F(LevelTest, ResultButtonAfterATimeOutLeavesWithoutASecondEndOrPayment)
{
    // Each button gets a new store, world and process state, because the log counts and the stored
    // coins are compared with absolute values and must not carry over from the button before.
    for (const char* button : {"LF_Retry", "LF_Close"}) {
        SCOPED_TRACE(button);
        store = eng::MemoryStore();
        world = nullptr;
        ResetProcessState();
        world = std::make_unique<World>(store, LevelAssets());
        Load();
        Level()->LevelTime = 1;
        Fishing()->TotalFishCollection = 4;
        Frames();
        Play(2.0);
        ASSERT_EQ(world->CountLine("Timer OFF"), 1);
        ASSERT_EQ(StoredCoins(store), 2100);
        // Empties the list of the time-out's own jingle, so the check after the click sees only
        // sounds made from here on.
        CameraOneShots();

        Ui()->OnClick(button);
        // This is the frame in which the old scene still updates with the end flag already
        // cleared, the moment a second payment could happen.
        Frames();
        EXPECT_EQ(world->CountLine("Timer OFF"), 1);
        EXPECT_EQ(world->CountContaining("TOTAL COINS :"), 1);
        EXPECT_EQ(StoredCoins(store), 2100) << "paid once";
        EXPECT_EQ(Profile()->totalCoins, 2100);
        EXPECT_TRUE(CameraOneShots().empty()) << "no second jingle";
        EXPECT_FALSE(Profile()->isGameOver) << "cleared for the next level";
    }
}

// At 1.2 seconds one whole second of three is gone, so the text holds at 00:02. Five more seconds
// run well past the level time, and neither the time-out line nor the failure panel may appear.
TEST_F(LevelTest, AfterTheRunEndsTheCountdownFreezesAndNeverFails)
{
    Load();
    Level()->LevelTime = 3;
    Frames();
    Play(1.2);
    Profile()->isGameOver = true; // a crash or the end point got there first
    Play(5.0);
    EXPECT_EQ(world->CountLine("Timer OFF"), 0);
    EXPECT_EQ(TextOf("Canvas/Time_text"), "Time 00:02");
    EXPECT_FALSE(Shown("Canvas/LF_PopUp"));
}

// The reward is 1000 a fish, 100 a big fish and 1 a second left: 7 fish, 2 big fish and 65 seconds
// give 7000 + 200 + 65 = 7265. The unlocked count rises by one at most, and only when the level
// played is not below it: level 3 with 3 open gives 4, level 2 with 6 open leaves 6. Level 11 is
// the last, so it leads back to 1 and the count stays at 11.
TEST_F(LevelTest, CompletionPaysFishBigFishAndTimeLeftAndUnlocksTheNextLevel)
{
    struct Case {
        const char* name;
        int level, fish, bigFish, secondsLeft;
        int unlockedBefore; // -1: no stored count
        int reward, levelAfter, unlockedAfter;
    };
    const Case cases[] = {
        {"level 3, 7 kg, 2 big fish, 1:05 left", 3, 7, 2, 65, 3, 7265, 4, 4},
        {"an old level replayed", 2, 5, 0, 30, 6, 5030, 3, 6},
        {"the last level wraps and unlocks nothing", 11, 5, 1, 10, 11, 5110, 1, 11},
        {"no count stored yet: level 1 counts as open, so level 2 opens", 1, 6, 0, 40, -1, 6040, 2, 2},
        {"no count stored, an old level replayed", 3, 1, 0, 5, -1, 1005, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = eng::MemoryStore();
        world = nullptr;
        ResetProcessState();
        world = std::make_unique<World>(store, LevelAssets());
        GlobalVariables::iCurrentLevel = c.level;
        // For -1 the key is left out altogether, so the code under test has to fall back on its
        // own default. That default acts as 1, which is why both such cases end at 2, even the one
        // that plays level 3.
        if (c.unlockedBefore >= 0)
            store.SetInt("UnloackedLevelsCount", c.unlockedBefore);
        Load();
        // Only one frame runs before completion, so no whole second has passed and the time left
        // equals LevelTime.
        Level()->LevelTime = c.secondsLeft;
        Fishing()->TotalFishCollection = c.fish;
        Net()->BigFishCount = c.bigFish;
        Frames();
        // Read after the first frame and used as the base, so the checks below measure the payment
        // and do not depend on the starting balance.
        const int coinsBefore = Profile()->totalCoins;
        Profile()->isGameOver = true; // as the end point does before it calls
        Ui()->OnLevelComplete();

        EXPECT_TRUE(Shown("Canvas/LC_PopUp"));
        EXPECT_EQ(Ui()->CollectedCoinsINLEVEL, c.reward);
        EXPECT_EQ(TextOf("Canvas/LC_PopUp/LC_Distance"), std::to_string(c.secondsLeft));
        EXPECT_EQ(TextOf("Canvas/LC_PopUp/LC_Coins"), std::to_string(c.bigFish * 100));
        EXPECT_EQ(TextOf("Canvas/LC_PopUp/LC_FISHCOINS"), std::to_string(c.fish * 1000));
        EXPECT_EQ(TextOf("Canvas/LC_PopUp/LC_CollectedCoinsINLevel"), std::to_string(c.reward));
        EXPECT_EQ(Profile()->totalCoins, coinsBefore + c.reward);
        EXPECT_EQ(StoredCoins(store), coinsBefore + c.reward);
        EXPECT_EQ(world->CountLine("TOTAL COINS :" + std::to_string(coinsBefore + c.reward)), 1);
        EXPECT_EQ(GlobalVariables::iCurrentLevel, c.levelAfter);
        EXPECT_EQ(store.GetInt("UnloackedLevelsCount"), c.unlockedAfter);
        EXPECT_EQ(CameraOneShots(), std::vector<std::string>{"jingle@0.75"});
    }
}

// Three big fish and a nearly full clock are set up to show that neither counts on failure: 4 fish
// at 500 make the whole 2000. The current level and the unlocked count must stay at 3, since only
// completion moves them.
TEST_F(LevelTest, FailurePaysHalfRateForFishOnly)
{
    GlobalVariables::iCurrentLevel = 3;
    store.SetInt("UnloackedLevelsCount", 3);
    Load();
    Fishing()->TotalFishCollection = 4;
    Net()->BigFishCount = 3;
    Frames();
    Ui()->OnLevelFail();
    EXPECT_TRUE(Shown("Canvas/LF_PopUp"));
    EXPECT_EQ(Ui()->CollectedCoinsINLEVEL, 2000);
    EXPECT_EQ(TextOf("Canvas/LF_PopUp/LF_Coins"), "2000");
    EXPECT_EQ(TextOf("Canvas/LF_PopUp/LF_CollectedCoinsINLevel"), "2000");
    EXPECT_EQ(StoredCoins(store), 2100);
    EXPECT_EQ(world->CountLine("TOTAL COINS :2100"), 1);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 3);
    EXPECT_EQ(store.GetInt("UnloackedLevelsCount"), 3);
}

// 1.9 and then 0.2 seconds put the checks on either side of the two-second delay. The recorded
// calls are a full history, so a count of exactly 1 also rules out a second showing.
TEST_F(LevelTest, InterstitialIsLoadedAtStartAndShownTwoSecondsAfterAResult)
{
    Start();
    EXPECT_TRUE(Contains(world->RecordedAdCalls(), "LoadInterstitial"));
    Ui()->OnLevelFail();
    Play(1.9);
    EXPECT_FALSE(Contains(world->RecordedAdCalls(), "ShowInterstitial shown"));
    Play(0.2);
    const std::vector<std::string> calls = world->RecordedAdCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitial shown"), 1);
}

// Each row runs one click from a freshly started level and compares everything a click can change:
// scene, scene to load, time scale, pause panel, end flag, sounds and store writes. "pause" in
// lower case, the empty name and "Unknown" must do nothing, so their rows repeat the state they
// began with.
TEST_F(LevelTest, EveryClickNameDoesWhatItsButtonSays)
{
    struct Case {
        const char* name;
        bool pausedFirst; // the pause panel is open when the button is pressed
        bool overFirst; // the run is over when it is pressed
        const char* scene; // active scene after the frame
        const char* toLoad; // GlobalVariables::sSceneToBeLoaded afterwards
        float timeScale;
        bool pausePanel;
        bool over;
    };
    // Held in a named string because the table keeps a pointer from c_str(), which is valid only
    // while this string lives unchanged.
    const std::string next = InGameUI::cNextScene;
    const Case cases[] = {
        {"Pause", false, false, "LevelFixture", "GameUI", 0.0f, true, false},
        {"pClose", true, false, "LevelFixture", "GameUI", 1.0f, false, false},
        {"pRetry", true, false, "LevelFixture", "GameUI", 1.0f, false, false},
        {"pHome", true, false, "Loading", "Menu", 1.0f, false, false},
        {"Horn", false, false, "LevelFixture", "GameUI", 1.0f, false, false},
        {"pSound", true, false, "LevelFixture", "GameUI", 0.0f, true, false},
        {"LC_Next", false, true, "Loading", next.c_str(), 1.0f, false, false},
        {"LC_Close", false, true, "Loading", "Menu", 1.0f, false, false},
        {"LF_Retry", false, true, "LevelFixture", "GameUI", 1.0f, false, false},
        {"LF_Close", false, true, "Loading", "Menu", 1.0f, false, false},
        {"pause", false, false, "LevelFixture", "GameUI", 1.0f, false, false},
        {"", false, true, "LevelFixture", "GameUI", 1.0f, false, true},
        {"Unknown", true, false, "LevelFixture", "GameUI", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        // The store outlives the passes, so the choice written by the pSound row would otherwise
        // make the HasKey check fail in the rows after it.
        store.DeleteKey("SoundOn");
        Start();
        // Kept only to compare addresses; after a retry the object behind it may be gone, so it
        // must not be dereferenced.
        LevelManager* firstLevel = Level();
        if (c.pausedFirst)
            Ui()->OnClick("Pause");
        // Set after Start, since the level's first frame clears the flag.
        Profile()->isGameOver = c.overFirst;
        CameraOneShots();
        // Writes are counted from here, so whatever the start stored does not matter.
        const uint64_t writes = store.WriteCount();
        Ui()->OnClick(c.name);
        const bool horn = std::string(c.name) == "Horn";
        EXPECT_EQ(CameraOneShots(), horn ? std::vector<std::string>{"horn@0.5"} : std::vector<std::string>{});
        const bool sound = std::string(c.name) == "pSound";
        EXPECT_EQ(store.WriteCount() - writes, sound ? 1u : 0u) << "only the sound choice is stored";
        EXPECT_EQ(store.HasKey("SoundOn"), sound);
        // A scene change asked for by the click shows only after this frame, so scene and panel
        // are checked after it, while sounds and writes are checked at once.
        Frames();
        EXPECT_EQ(world->Scene(), c.scene);
        EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.toLoad);
        EXPECT_EQ(eng::Time::timeScale(), c.timeScale);
        EXPECT_EQ(Profile()->isGameOver, c.over);
        // The panel and the level manager belong to the fixture scene, so they are compared only
        // if the click stayed in it or reloaded it.
        if (world->Scene() == "LevelFixture") {
            EXPECT_EQ(Shown("Canvas/PausePopUp"), c.pausePanel);
            const bool reloaded = std::string(c.name).find("Retry") != std::string::npos;
            EXPECT_EQ(Level() != firstLevel, reloaded) << "a retry loads the level afresh";
        }
        // The Pause, pSound and Unknown rows end at time scale 0, which must not reach the next
        // row or the next test.
        eng::Time::SetTimeScale(1.0f);
    }
}

// No frame runs between the presses, so a horn that restarted one sound or dropped repeats would
// leave fewer than three entries.
TEST_F(LevelTest, HornPressedAgainOverlapsItsOneShots)
{
    Start();
    CameraOneShots();
    for (int i = 0; i < 3; ++i)
        Ui()->OnClick("Horn");
    EXPECT_EQ(CameraOneShots(), (std::vector<std::string>{"horn@0.5", "horn@0.5", "horn@0.5"}));
}

// Completion has already moved the counter from 1 to 2 before the button is pressed. The button
// must then leave a counter that agrees with the scene it opens.
TEST_F(LevelTest, NextAfterCompletionPlaysTheLevelItLeadsTo)
{
    GlobalVariables::iCurrentLevel = 1;
    Start();
    Profile()->isGameOver = true;
    Ui()->OnLevelComplete();
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 2);
    Ui()->OnClick("LC_Next");
    const std::string next = InGameUI::cNextScene;
    // rfind with position 0 tests for a prefix. For a name such as "Level2" the part after the
    // five letters is the level number, 2; for other names only the counter can be checked.
    if (next.rfind("Level", 0) == 0) {
        EXPECT_EQ(GlobalVariables::iCurrentLevel, std::stoi(next.substr(5))) << "the level played is the level counted";
    } else {
        EXPECT_EQ(GlobalVariables::iCurrentLevel, 2);
    }
}

// The buttons reach the boat through its static instance, so the test takes the same pointer and
// first makes sure that the start has set it.
TEST_F(LevelTest, AnchorButtonsSetAndClearTheBoatsAnchor)
{
    Start();
    BoatController* boat = BoatController::instance.Get();
    ASSERT_NE(boat, nullptr);
    Ui()->AnchorDown();
    EXPECT_TRUE(boat->isAnchorDown);
    Ui()->AnchorUp();
    EXPECT_FALSE(boat->isAnchorDown);
}

// Losing focus pauses only a run in progress. The end flag alone is enough to prevent it, as the
// row without a panel shows; otherwise the pause panel would open over a result. Regaining focus
// changes nothing, so the player has to close the panel.
TEST_F(LevelTest, FocusLostDuringPlayOpensThePausePanel)
{
    struct Case {
        const char* name;
        bool over;
        const char* resultPanel; // shown before the focus goes
        bool pauses;
    };
    const Case cases[] = {
        {"in play", false, nullptr, true},
        {"level complete", true, "Canvas/LC_PopUp", false},
        {"level failed", true, "Canvas/LF_PopUp", false},
        {"run over, no panel yet", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Profile()->isGameOver = c.over;
        // The panel is switched on directly, without ending the run, so no reward or advertisement
        // gets mixed into the case.
        if (c.resultPanel)
            Object(c.resultPanel)->SetActive(true);
        world->Engine().SetApplicationPaused(true);
        EXPECT_EQ(Shown("Canvas/PausePopUp"), c.pauses);
        EXPECT_EQ(eng::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        world->Engine().SetApplicationPaused(false);
        EXPECT_EQ(Shown("Canvas/PausePopUp"), c.pauses) << "coming back finds the game still paused";
        // The first row leaves the game paused, and the next row expects a time scale of 1.
        eng::Time::SetTimeScale(1.0f);
    }
}

// The sound button's icon: waves while the mix plays, crossed out while it is silent, from the moment the pause
// panel opens; with no mixer the stored choice decides.
TEST_F(LevelTest, SoundButtonShowsWhetherSoundIsOn)
{
    // Hangs the icon under the pause panel, so it becomes visible together with the panel. The
    // Image goes on before SoundButtonIcon, so it is already there when the component that changes
    // its sprite arrives.
    auto makeIcon = [this] {
        eng::GameObject* icon = eng::GameObject::Create("Icon", Object("Canvas/PausePopUp")->transform());
        icon->AddComponent<eng::Image>()->sprite = "icon_sound";
        icon->AddComponent<SoundButtonIcon>();
        return icon->GetComponent<eng::Image>();
    };
    // No mixer: the store decides.
    Start();
    eng::Image* icon = makeIcon();
    store.SetInt("SoundOn", 0);
    Ui()->OnClick("Pause");
    // Checked with no frame in between: the icon has to be right when the panel opens, not one
    // update later.
    EXPECT_EQ(icon->sprite, "icon_sound_off") << "as soon as it is shown";
    store.SetInt("SoundOn", 1);
    Frames();
    EXPECT_EQ(icon->sprite, "icon_sound");

    // A launch after the player turned the sound off: silent, and the panel opens on the crossed-out speaker.
    store.SetInt("SoundOn", 0);
    world = nullptr;
    ResetProcessState();
    world = std::make_unique<World>(store, LevelAssets());
    eng::AudioSystem audio; // silent mixer
    world->Engine().AddSubsystem(&audio);
    // MyAppStart carries the stored choice over to the mixer at launch. The volume is asserted to
    // be 0 before the level starts, since the icon now follows the mixer.
    eng::GameObject::Create("AppStart")->AddComponent<MyAppStart>();
    Frames();
    ASSERT_EQ(audio.MasterVolume(), 0.0f);
    Start();
    // The earlier icon went with the old world, so the pointer has to be taken again from the new
    // scene.
    icon = makeIcon();
    Ui()->OnClick("Pause");
    EXPECT_EQ(icon->sprite, "icon_sound_off") << "as soon as it is shown";
    Ui()->OnClick("pSound");
    // The panel is open and time stands still here, so the icon's update must work at time scale
    // 0.
    Frames();
    EXPECT_EQ(icon->sprite, "icon_sound");
    Ui()->OnClick("pSound");
    Frames();
    EXPECT_EQ(icon->sprite, "icon_sound_off");
    // The store still holds 0 from the last press, so mixer and store disagree on purpose and the
    // icon shows which one wins.
    audio.SetMasterVolume(1.0f); // the mix, not the store, is what the player hears
    Frames();
    EXPECT_EQ(icon->sprite, "icon_sound");
    // The mixer is a local and the world outlives it, so it must be detached before this function
    // returns.
    world->Engine().RemoveSubsystem(&audio);
}

// Follows the choice from button to mixer to store and into a second launch. Each press flips it:
// the first gives volume 0 and a stored 0, the second 1 and 1, and the third turns sound off again
// so that the next launch has something to restore.
TEST_F(LevelTest, SoundButtonSwitchesAllSoundAndTheChoiceHoldsNextRun)
{
    eng::AudioSystem audio; // silent mixer
    world->Engine().AddSubsystem(&audio);
    Start();
    EXPECT_FALSE(store.HasKey("SoundOn")) << "nothing is stored until the player chooses";
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    Ui()->OnClick("pSound");
    EXPECT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_EQ(store.GetInt("SoundOn"), 0);
    // Drops anything queued so far, so that the horn alone is compared.
    CameraOneShots();
    Ui()->OnClick("Horn");
    EXPECT_EQ(CameraOneShots(), std::vector<std::string>{"horn@0.5"}) << "the level's sounds consult no setting";
    Ui()->OnClick("pSound");
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_EQ(store.GetInt("SoundOn"), 1);
    Ui()->OnClick("pSound");
    // Detached before its world is replaced, so the new world deals only with its own mixer.
    world->Engine().RemoveSubsystem(&audio);

    // The next launch starts silent, as the player left it.
    world = nullptr;
    ResetProcessState();
    world = std::make_unique<World>(store, LevelAssets());
    // A new mixer starts at full volume, as the first half showed, so a volume of 0 can come only
    // from the stored choice.
    eng::AudioSystem next;
    world->Engine().AddSubsystem(&next);
    eng::GameObject::Create("AppStart")->AddComponent<MyAppStart>();
    Frames();
    EXPECT_EQ(next.MasterVolume(), 0.0f);
    world->Engine().RemoveSubsystem(&next);
}
