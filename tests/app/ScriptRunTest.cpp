// Scripted runs: clicks, pause and resume, dumps at a given time or to nowhere, quitting early, and scripts that are refused.
#include "GameRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

// Play leads to the boat selection through the loading screen.
TEST(ScriptRunTest, ClickingPlayOnTheMenuHeadsForTheNextScreen)
{
    GameRun run;
    // Splash is still up at 0.5 s and the menu by 2 s, as DumpStepWritesAtItsTime checks, so a
    // click at 2.5 s finds the button there.
    fs::path script = run.Write("play.json", R"([{"at": 2.5, "click": "BTN_PLAY"}])");
    const fs::path dump = run.Dir() / "out.json";

    RunResult r = run.RunHeadless({"--script", script.string(), "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    // FindLine gives a position in the log, negative when no line matches. The menu line is
    // asserted first because against a negative position even a click logged at position 0 would
    // pass as coming later.
    int menu = FindLine(d, "load scene : Menu");
    int play = FindLine(d, "BTN_PLAY");
    ASSERT_GE(menu, 0);
    EXPECT_GT(play, menu);
    EXPECT_EQ(d["globals"]["sSceneToBeLoaded"], "Upgrade");
    EXPECT_EQ(d["scene"], "Upgrade");
    EXPECT_GT(FindLine(d, "load scene : Upgrade"), play);
    // With no time limit the run ends a second after the last step.
    EXPECT_NEAR(d["time"].get<double>(), 3.5, 1.0 / 60 + 1e-6);
}

TEST(ScriptRunTest, ClickOnAButtonThatIsNotThereStopsTheRun)
{
    GameRun run;
    fs::path script = run.Write("click.json", R"([{"at": 2.5, "click": "BTN_NOWHERE"}])");
    const fs::path dump = run.Dir() / "out.json";

    RunResult r = run.RunHeadless({"--script", script.string(), "--seconds", "5", "--dump", dump.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "BTN_NOWHERE")) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object()) << "the dump is written however the run ends";
    // The click falls at 2.5 s and the limit is 5 s, so a time under 3 s shows that the failed
    // click ended the run and not the limit.
    EXPECT_LT(d["time"].get<double>(), 3.0);
}

TEST(ScriptRunTest, BadScriptsAreRefusedBeforeTheRunStarts)
{
    struct Case {
        const char* what;
        const char* text;
    };
    // The first text lacks its closing bracket. A quit of false is refused though pause takes both
    // values. 1e39 is a fine double but exceeds the largest float, about 3.4e38, so it must be
    // caught before narrowing; -1e7 fits a float and is refused for lying too far off the screen.
    const Case cases[] = {
        {"not JSON", R"([{"at": 1, "click": "BTN_PLAY"})"},
        {"not an array", R"({"at": 1, "quit": true})"},
        {"unknown step", R"([{"at": 1, "jump": true}])"},
        {"missing at", R"([{"click": "BTN_PLAY"}])"},
        {"negative at", R"([{"at": -1, "quit": true}])"},
        {"at as text", R"([{"at": "1", "quit": true}])"},
        {"pause not a boolean", R"([{"at": 1, "pause": "yes"}])"},
        {"empty click name", R"([{"at": 1, "click": ""}])"},
        {"two actions in one step", R"([{"at": 1, "pause": true, "quit": true}])"},
        {"a bad step after good ones", R"([{"at": 0.5, "pause": true}, {"at": 1, "pause": false}, {"at": 2, "quit": false}])"},
        {"touch beyond what a float holds",
            R"([{"at": 1, "touch": "down", "x": 200, "y": 190}, {"at": 1.1, "touch": "move", "x": 1e39, "y": 190}])"},
        {"touch far below the screen", R"([{"at": 1, "touch": "down", "x": 200, "y": -1e7}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case: even a run of two frames leaves a settings.db, and one
        // left by an earlier case would fail the check below.
        GameRun run;
        fs::path script = run.Write("bad-script.json", c.text);
        RunResult r = run.RunHeadless({"--script", script.string(), "--seconds", "2"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, "bad-script.json")) << "the message names the script: " << r.err;
        EXPECT_FALSE(fs::exists(run.Data() / "settings.db")) << "nothing ran";
    }

    GameRun run;
    RunResult r = run.RunHeadless({"--script", (run.Dir() / "missing.json").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "missing.json")) << r.err;
}

TEST(ScriptRunTest, PauseStepsReachTheGameAndTheSdk)
{
    GameRun run;
    fs::path script = run.Write("pause.json", R"([{"at": 0.3, "pause": true}, {"at": 0.6, "pause": false}])");
    const fs::path dump = run.Dir() / "out.json";

    RunResult r = run.RunHeadless({"--script", script.string(), "--seconds", "0.8", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    int paused = FindLine(d, "paused");
    int resumed = FindLine(d, "resumed");
    ASSERT_GE(paused, 0);
    EXPECT_GT(resumed, paused);

    // The SDK's records are filtered down to the pause calls and compared whole and in order, so a
    // missing, repeated or swapped call fails the test.
    std::vector<std::string> pauses;
    for (auto& rec : d["ads"])
        if (rec["call"] == "OnApplicationPause")
            pauses.push_back(rec["detail"].get<std::string>());
    EXPECT_EQ(pauses, (std::vector<std::string>{"paused", "resumed"}));
}

TEST(ScriptRunTest, DumpStepWritesAtItsTime)
{
    GameRun run;
    const fs::path mid = run.Dir() / "mid.json", end = run.Dir() / "end.json";
    // The path goes into the JSON text unescaped, so it must hold no quote or backslash. The first
    // raw string ends with the quote that opens the value, and the second starts with the one that
    // closes it.
    fs::path script = run.Write("dump.json", R"([{"at": 0.5, "dump": ")" + mid.string() + R"("}])");

    RunResult r = run.RunHeadless({"--script", script.string(), "--seconds", "2", "--dump", end.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json m = GameRun::ReadJson(mid);
    ASSERT_TRUE(m.is_object());
    // Applied at the start of the first frame that reaches 0.5 s, written at its end.
    EXPECT_GE(m["time"].get<double>(), 0.5 - 1e-6);
    // At 60 frames a second the time lies between 0.5 s and about 0.517 s; the 1e-6 absorbs
    // rounding from adding up frame times.
    EXPECT_LE(m["time"].get<double>(), 0.5 + 1.0 / 60 + 1e-6);
    EXPECT_EQ(m["scene"], "Splash");
    json e = GameRun::ReadJson(end);
    ASSERT_TRUE(e.is_object());
    EXPECT_EQ(e["scene"], "Menu");
}

TEST(ScriptRunTest, QuitEndsTheRunEarlyAndStillDumps)
{
    GameRun run;
    fs::path script = run.Write("quit.json", R"([{"at": 0.5, "quit": true}])");
    const fs::path dump = run.Dir() / "out.json";

    RunResult r = run.RunHeadless({"--script", script.string(), "--seconds", "20", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    // The limit is 20 s, so a time within a frame of 0.5 s can only come from the quit step.
    EXPECT_GE(d["time"].get<double>(), 0.5 - 1e-6);
    EXPECT_LE(d["time"].get<double>(), 0.5 + 1.0 / 60 + 1e-6);
}

// As with a screenshot, output that was asked for and not written ends the run with status 1 and its path.
TEST(ScriptRunTest, DumpThatCannotBeWrittenFailsTheRun)
{
    GameRun run;
    const std::string missing = (run.Dir() / "no-such-folder" / "out.json").string();
    fs::path script = run.Write("dump.json", R"([{"at": 0.2, "dump": ")" + missing + R"("}])");
    const fs::path end = run.Dir() / "end.json";
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    // The first case fails at the closing dump, the second at a step 0.2 s into the run while its
    // --dump path can be written.
    const Case cases[] = {
        {"--dump", {"--seconds", "0.5", "--dump", missing}},
        {"dump step", {"--script", script.string(), "--seconds", "0.5", "--dump", end.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run.RunHeadless(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, missing)) << r.err;
    }
    // Only the second case names end.json, so finding a dump there shows that the failed step cost
    // the run its status but not its closing output.
    EXPECT_TRUE(GameRun::ReadJson(end).is_object()) << "the run went on to its end";
}
