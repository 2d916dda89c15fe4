// The real game by keyboard and gamepad keys alone, headless: the focus presses the menu's play button, the
// gamepad's Start pauses a level, and in a level the arrows drive instead of moving a focus.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game headless once per table row, with a script of timed key steps, and judges it by
// the JSON dump written at the end. Each row names a start scene, a script and a check; the loop
// writes the script to the run's own folder, starts the game, requires exit status 0 and hands the
// parsed dump to the check. The second test works the same way but adds house ads to the command
// line.
TEST(KeyboardPadRunTest, KeysAloneWorkTheMenusAndTheLevel)
{
    struct Row {
        const char* what;
        const char* scene;
        const char* script;
        std::function<void(const json&)> check;
    };
    // Gives a press and its release 0.1 s later as two steps joined by a comma, without the
    // array's brackets, so that taps can be chained. An inAt of 1.0 yields steps at 1.000000 and
    // 1.100000.
    auto tap = [](const char* inKey, double inAt) {
        return std::string(R"({"at": )") + std::to_string(inAt) + R"(, "key": "down", "name": ")" + inKey + R"("}, {"at": )"
            + std::to_string(inAt + 0.1) + R"(, "key": "up", "name": ")" + inKey + R"("})";
    };
    const std::string menu = "[" + tap("Down", 1.0) + ", " + tap("Enter", 1.4) + R"(, {"at": 4, "quit": true}])";
    const std::string start = "[" + tap("PadStart", 1.0) + R"(, {"at": 2, "quit": true}])";
    const std::string drive = "[" + tap("Down", 1.0) + ", " + tap("Enter", 1.4) + ", " + tap("Up", 1.8) + ", " + tap("Enter", 2.2)
        + R"(, {"at": 3, "quit": true}])";
    // The rows keep bare pointers into menu, start and drive, so those strings must outlive the
    // table.
    const Row rows[] = {
        {"an arrow shows the focus on play, Enter presses it", "Menu", menu.c_str(),
            [](const json& inDump) {
                EXPECT_GE(FindLine(inDump, "BTN_PLAY"), 0);
                EXPECT_EQ(inDump["scene"], "Upgrade");
            }},
        {"the gamepad's Start presses pause", "Level1", start.c_str(),
            [](const json& inDump) {
                EXPECT_TRUE(DumpShown(inDump, "Canvas/PausePopUp"));
                // Start goes down at 1.0 and the script quits at 2, so a game that ran on would
                // show close to 2 here.
                EXPECT_LT(inDump["game_time"].get<double>(), 1.5) << "the game stands still";
            }},
        {"with the wheel on screen the arrows drive and Enter presses nothing", "Level1", drive.c_str(),
            [](const json& inDump) {
                EXPECT_FALSE(DumpShown(inDump, "Canvas/PausePopUp"));
                EXPECT_EQ(inDump["scene"], "Level1");
                // The script quits at 3, so a pause set off by either Enter, at 1.4 or 2.2, would
                // leave the time below this.
                EXPECT_GT(inDump["game_time"].get<double>(), 2.5);
            }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameRun run;
        const fs::path script = run.Write("keys.json", r.script);
        const fs::path dump = run.Dir() / "out.json";
        RunResult result = run.RunHeadless({"--scene", r.scene, "--script", script.string(), "--dump", dump.string()});
        // A failed ASSERT leaves the whole test, so the rows after it do not run.
        ASSERT_EQ(result.status, 0) << result.err;
        const json d = GameRun::ReadJson(dump);
        ASSERT_TRUE(d.is_object());
        r.check(d);
    }
}

// The back key (a gamepad's B) over one of our ads closes the ad as its button would, and only the ad: the screen
// under it stays. With no ad up it still leaves the boat selection.
TEST(KeyboardPadRunTest, TheBackKeyClosesAnAdAndLeavesTheScreenUnderIt)
{
    struct Row {
        const char* what;
        const char* scene;
        const char* script;
        std::function<void(const json&)> check;
    };
    const Row rows[] = {
        {"a rewarded video is skipped, unpaid, on the boat selection", "Upgrade",
            R"([{"at": 1.5, "click": "WatchAd"}, {"at": 2.5, "key": "down", "name": "Escape"},
                {"at": 2.6, "key": "up", "name": "Escape"}, {"at": 8, "quit": true}])",
            [](const json& inDump) {
                // Had Escape reached the screen as well, the scene would be Menu, as in the next
                // row.
                EXPECT_EQ(inDump["scene"], "Upgrade");
                EXPECT_GE(FindLine(inDump, "rewarded video closed early: no reward"), 0);
                EXPECT_FALSE(DumpShown(inDump, "HouseAds/AdRewarded"));
                // A key missing from the store reads as 0, so this holds whether the count was
                // never written or is still zero.
                EXPECT_EQ(inDump["store"].value("videoCount", 0), 0);
            }},
        {"with no ad up it goes back to the menu", "Upgrade",
            R"([{"at": 1.5, "key": "down", "name": "Escape"}, {"at": 1.6, "key": "up", "name": "Escape"}, {"at": 3, "quit": true}])",
            [](const json& inDump) { EXPECT_EQ(inDump["scene"], "Menu"); }},
        {"the interstitial after a run out of time closes, the result panel stays", "Level1",
            R"([{"at": 156, "key": "down", "name": "Escape"}, {"at": 156.1, "key": "up", "name": "Escape"}, {"at": 157, "quit": true}])",
            [](const json& inDump) {
                EXPECT_EQ(inDump["scene"], "Level1");
                // The ad calls are searched because a hidden AdInterstitial alone would also fit a
                // run in which no ad ever came up.
                bool shown = false;
                for (const json& a : inDump["ads"])
                    shown = shown || (a["call"] == "ShowInterstitial" && a["detail"] == "shown");
                EXPECT_TRUE(shown) << "the run's end brought one up";
                EXPECT_FALSE(DumpShown(inDump, "HouseAds/AdInterstitial"));
                EXPECT_TRUE(DumpShown(inDump, "Canvas/LF_PopUp"));
            }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameRun run;
        const fs::path script = run.Write("keys.json", r.script);
        const fs::path dump = run.Dir() / "out.json";
        // The house ads are chosen here for every row, including the one that expects no ad on
        // screen.
        RunResult result
            = run.RunHeadless({"--scene", r.scene, "--ads", "house", "--script", script.string(), "--dump", dump.string()});
        ASSERT_EQ(result.status, 0) << result.err;
        const json d = GameRun::ReadJson(dump);
        ASSERT_TRUE(d.is_object());
        r.check(d);
    }
}
