// The real game's menu and level selection, scripted: the privacy notice on the first launch only, the exit
// question's "yes" ending the run, and level selection's locks and clicks through the loading screen.
#include "GameRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

TEST(MenuRunTest, PrivacyNoticeOnTheFirstLaunchOnlyAndYesQuits)
{
    GameRun run;
    const fs::path first = run.Dir() / "first.json", second = run.Dir() / "second.json";
    ASSERT_EQ(run.RunHeadless({"--scene", "Menu", "--seconds", "1", "--dump", first.string()}).status, 0);
    json d1 = GameRun::ReadJson(first);
    EXPECT_TRUE(DumpShown(d1, "Canvas/PrivacyPopUp"));
    EXPECT_EQ(d1["store"]["privacy"], 1);

    // The second launch: no notice; the exit question's yes ends the run before its time is up.
    fs::path script = run.Write("exit.json",
        R"([{"at": 0.5, "click": "Exit"}, {"at": 0.8, "click": "yes"}, {"at": 1.2, "dump": ")" + second.string() + R"("}])");
    RunResult r = run.RunHeadless({"--scene", "Menu", "--seconds", "10", "--script", script.string(), "--dump", second.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d2 = GameRun::ReadJson(second);
    EXPECT_FALSE(DumpShown(d2, "Canvas/PrivacyPopUp"));
    EXPECT_TRUE(DumpShown(d2, "Canvas/ExitPopUp"));
    EXPECT_LT(d2["time"].get<double>(), 1.1) << "quit 0.1 s after yes";
}

TEST(MenuRunTest, LevelSelectionOpensOnlyUnlockedLevelsThroughTheLoadingScreen)
{
    GameRun run;
    const fs::path early = run.Dir() / "early.json", end = run.Dir() / "end.json";
    fs::path script = run.Write("levels.json",
        R"([{"at": 1.0, "click": "LevelButton2"}, {"at": 1.2, "dump": ")" + early.string()
            + R"("}, {"at": 1.4, "click": "LevelButton1"}])");
    RunResult r = run.RunHeadless({"--scene", "LevelSelection", "--script", script.string(), "--dump", end.string()});
    ASSERT_EQ(r.status, 0) << r.err;

    json d1 = GameRun::ReadJson(early);
    EXPECT_EQ(d1["scene"], "LevelSelection") << "level 2 is locked on a fresh installation";
    EXPECT_EQ(d1["store"]["UnloackedLevelsCount"], 1);
    EXPECT_EQ(CountLines(d1, "Total Unlocked 1"), 1);
    EXPECT_EQ(CountLines(d1, "OnLevelClick1"), 1);
    EXPECT_EQ(DumpText(d1, "Canvas/Board/LevelButton1/Number"), "1");

    json d2 = GameRun::ReadJson(end);
    EXPECT_EQ(d2["scene"], "Level1");
    EXPECT_EQ(d2["globals"]["sSceneToBeLoaded"], "Level1");
    EXPECT_EQ(d2["globals"]["iCurrentLevel"], 1);
    EXPECT_GT(FindLine(d2, "load scene : Level1"), FindLine(d2, "OnLevelClick1"));
}
