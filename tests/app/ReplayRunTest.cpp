// --record writes a run's input as a script; --script plays it back to the same end: the same objects, store,
// settings holder and profile. A scripted run stands in for a player's hands; a windowed autopilot run has the
// real, uneven frame times of a player's machine.
#include "GameRun.h"
#include "app/AutomationScript.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What a replay must reproduce: everything of the dump but the log (which names the run's own files).
void ExpectSameEnd(const json& inRecorded, const json& inReplayed)
{
    // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
    // after it. Both dumps have to be objects before the indexing below, and each key read there
    // has to exist: operator[] on a const json does not add a missing one.
    ASSERT_TRUE(inRecorded.is_object());
    ASSERT_TRUE(inReplayed.is_object());
    // Compared exactly, with no tolerance even for the two times, since a replay has to give the
    // same numbers and not just close ones. These checks are not fatal, so one run reports every
    // key that differs.
    for (const char* key : {"scene", "time", "game_time", "store", "globals", "profile"})
        EXPECT_EQ(inRecorded[key], inReplayed[key]) << key;
    // Fatal, because the loop below uses the recorded count to index both lists.
    ASSERT_EQ(inRecorded["objects"].size(), inReplayed["objects"].size());
    // Counts differing objects, not objects looked at. With ten that differ, the first three are
    // printed and the other seven stay silent, which keeps the output readable; the test has
    // failed by then anyway.
    int shown = 0;
    for (size_t i = 0; i < inRecorded["objects"].size(); ++i)
        if (inRecorded["objects"][i] != inReplayed["objects"][i] && shown++ < 3)
            ADD_FAILURE() << "recorded " << inRecorded["objects"][i] << "\nreplayed " << inReplayed["objects"][i];
}

// Counts the steps that have the key inKind, whatever it holds, or only those where it holds
// inValue when one is given. So "key" alone counts presses and releases together, while "touch"
// with "down" leaves out the moves and the lift.
int CountSteps(const json& inScript, const char* inKind, const char* inValue = nullptr)
{
    int n = 0;
    // The order of the tests matters: contains() comes first, so a step of another kind is never
    // indexed by a key it lacks.
    for (const json& s : inScript)
        n += s.contains(inKind) && (!inValue || s[inKind] == inValue) ? 1 : 0;
    return n;
}

// Throttle, the wheel dragged by a finger, a key held, the app paused and resumed, the pause button.
const char* cHands = R"([
    {"at": 0.3, "axis": "Vertical", "value": 1},
    {"at": 1.0, "touch": "down", "x": 170, "y": 260},
    {"at": 1.2, "touch": "move", "x": 230, "y": 240},
    {"at": 1.5, "touch": "move", "x": 280, "y": 170},
    {"at": 2.5, "touch": "up", "x": 280, "y": 170},
    {"at": 3.0, "key": "down", "name": "A"},
    {"at": 3.6, "key": "up", "name": "A"},
    {"at": 4.0, "pause": true},
    {"at": 4.5, "pause": false},
    {"at": 5.0, "axis": "Vertical", "value": null},
    {"at": 5.1, "key": "down", "name": "W"},
    {"at": 6.0, "click": "Pause"},
    {"at": 6.5, "quit": true}
])";

TEST(ReplayRunTest, AHandPlayedRunReplaysToTheSameEndFromTheSameSavedData)
{
    // Two separate runs, so that the replay cannot lean on saved data the recording left in its
    // own folder.
    GameRun recording, replay;
    // A player who has played before: Level1 completed once, its coins paid into the store.
    ASSERT_EQ(recording.RunHeadless({"--scene", "Level1", "--autopilot", "--seconds", "200"}).status, 0);
    // Written for a second run in the same folder as the autopilot's, so that the recording starts
    // from a store that already holds coins.
    const fs::path script = recording.Write("hands.json", cHands);
    const fs::path file = recording.Dir() / "recorded.json", recorded = recording.Dir() / "a.json";
    // One script is played while another is written: --script supplies the hands and --record
    // stores what they did. No length is given, so the quit step at 6.5 s is what ends the run.
    RunResult r = recording.RunHeadless({"--scene", "Level1", "--seed", "3", "--script", script.string(), "--record",
        file.string(), "--dump", recorded.string()});
    ASSERT_EQ(r.status, 0) << r.err;

    const json steps = GameRun::ReadJson(file);
    ASSERT_TRUE(steps.is_array()) << GameRun::ReadBytes(file);
    // The first step describes the run itself: its seed, its scene and the store as it was at the
    // start. The input steps follow it.
    EXPECT_EQ(steps[0]["recording"]["seed"], 3);
    EXPECT_EQ(steps[0]["recording"]["scene"], "Level1");
    // value() gives 0 when the coins are absent, so a recording without them fails this check
    // instead of being indexed by a missing key.
    EXPECT_GT(steps[0]["recording"]["store"].value("totalCoins", 0), 100) << "the saved data the run started from";
    EXPECT_EQ(CountSteps(steps, "touch", "down"), 1);
    EXPECT_EQ(CountSteps(steps, "touch", "move"), 2);
    EXPECT_EQ(CountSteps(steps, "touch", "up"), 1);
    // A goes down and up, and W goes down; W is still held when the run quits, so it has no
    // release to record.
    EXPECT_EQ(CountSteps(steps, "key"), 3);
    // The 1 at 0.3 s and the null at 5.0 s: the null has to be recorded as a step too.
    EXPECT_EQ(CountSteps(steps, "axis"), 2);
    EXPECT_EQ(CountSteps(steps, "pause"), 2);
    EXPECT_EQ(CountSteps(steps, "click"), 1);
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(CountSteps(steps, "quit") + CountSteps(steps, "dump"), 0) << "only input is recorded";
    // As the quit is not among the recorded steps, this count is what tells where the run ended.
    EXPECT_EQ(steps.back()["end_frames"], 391) << "6.5 s at 60 frames a second, and the frame of the quit";

    // Played back in a fresh data folder, with no other option than the recording.
    const fs::path replayed = replay.Dir() / "b.json";
    // The command line names no seed, scene or length, so all of them have to come from the
    // recording, and so does the store.
    r = replay.RunHeadless({"--script", file.string(), "--dump", replayed.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectSameEnd(GameRun::ReadJson(recorded), GameRun::ReadJson(replayed));

    // Where other saved data is (a first start's), the replay refuses and leaves it as it was.
    GameRun other;
    ASSERT_EQ(other.RunHeadless({"--frames", "5"}).status, 0);
    // Kept whole and compared byte for byte afterwards, so a replay that changed the store before
    // refusing would be noticed.
    const std::string before = GameRun::ReadBytes(other.Data() / "settings.db");
    r = other.RunHeadless({"--script", file.string()});
    // Status 2 stands for a script or option that is refused; output that cannot be written gives
    // 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "fresh --data-dir")) << r.err;
    EXPECT_EQ(GameRun::ReadBytes(other.Data() / "settings.db"), before);
}

TEST(ReplayRunTest, GamepadInputReplaysToTheSameEnd)
{
    // The triggers as the throttle, the stick on the wheel, the horn's button, start for the pause panel.
    GameRun recording, replay;
    // The stick goes back to 0 at 2.0 s, but the throttle stays at 0.8 until the quit, so the
    // replay has to keep a value that no later step repeats.
    const fs::path script = recording.Write("pad.json", R"([
        {"at": 0.2, "pad_axis": "Vertical", "value": 0.8},
        {"at": 1.0, "pad_axis": "Horizontal", "value": -0.6},
        {"at": 1.5, "key": "down", "name": "PadY"},
        {"at": 1.6, "key": "up", "name": "PadY"},
        {"at": 2.0, "pad_axis": "Horizontal", "value": 0},
        {"at": 3.0, "key": "down", "name": "PadStart"},
        {"at": 3.1, "key": "up", "name": "PadStart"},
        {"at": 3.5, "quit": true}
    ])");
    const fs::path file = recording.Dir() / "recorded.json", recorded = recording.Dir() / "a.json";
    RunResult r = recording.RunHeadless(
        {"--scene", "Level1", "--script", script.string(), "--record", file.string(), "--dump", recorded.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json steps = GameRun::ReadJson(file);
    ASSERT_TRUE(steps.is_array()) << GameRun::ReadBytes(file);
    EXPECT_EQ(CountSteps(steps, "pad_axis"), 3);
    // The pad's buttons are recorded as keys: PadY and PadStart, each down and up.
    EXPECT_EQ(CountSteps(steps, "key"), 4);

    const fs::path replayed = replay.Dir() / "b.json";
    r = replay.RunHeadless({"--script", file.string(), "--dump", replayed.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectSameEnd(GameRun::ReadJson(recorded), GameRun::ReadJson(replayed));
}

TEST(ReplayRunTest, AWindowedRunWithItsRealFrameTimesReplaysHeadlessToTheSameEnd)
{
    // Reports the test as skipped and leaves it before any game is started.
    if (!GameRun::HasVirtualDisplay())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
    GameRun recording, replay;
    const fs::path file = recording.Dir() / "recorded.json", recorded = recording.Dir() / "a.json";
    // Paced to the clock: each frame lasts as long as it took, as when a person plays.
    RunResult r = recording.RunInWindow(
        {"--scene", "Level1", "--autopilot", "--seconds", "4", "--record", file.string(), "--dump", recorded.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json steps = GameRun::ReadJson(file);
    ASSERT_TRUE(steps.is_array()) << GameRun::ReadBytes(file);
    // Each entry of frame_times is a pair of a frame length in seconds and the number of frames
    // that had it; [0.02, 5] is five frames of 0.02 s. Only the lengths are gathered here, each
    // once.
    std::set<double> frameTimes;
    for (const json& s : steps)
        if (s.contains("frame_times"))
            for (const json& run : s["frame_times"])
                frameTimes.insert(run[0].get<double>());
    // Frames of one fixed length would leave a single value in the set.
    EXPECT_GT(frameTimes.size(), 3u) << "a window's frames last as long as they really took";
    EXPECT_GT(CountSteps(steps, "touch", "move"), 0) << "the autopilot's finger on the wheel";

    const fs::path replayed = replay.Dir() / "b.json";
    // No --autopilot here: the steering has to come from the recorded touches, and the uneven
    // frame lengths from the file, though this run is headless.
    r = replay.RunHeadless({"--script", file.string(), "--dump", replayed.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectSameEnd(GameRun::ReadJson(recorded), GameRun::ReadJson(replayed));
}

TEST(ReplayRunTest, AReplayRefusesOptionsThatDifferFromItsRecording)
{
    GameRun run;
    const fs::path file = run.Dir() / "recorded.json";
    ASSERT_EQ(run.RunHeadless({"--scene", "Level1", "--seed", "3", "--frames", "5", "--record", file.string()}).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* named;
    };
    // The message has to name the recorded value, not the one typed: --seed 4 is answered with
    // --seed 3. Size and frame rate were not given when recording, so 1280x720 and 60 are the
    // values that run used by default.
    const Case cases[] = {
        {{"--seed", "4"}, 2, "--seed 3"}, {{"--scene", "Menu"}, 2, "--scene Level1"},
        {{"--size", "640x360"}, 2, "--size 1280x720"}, {{"--fps", "30"}, 2, "--fps 60"},
        {{"--seed", "3", "--scene", "Level1"}, 0, ""}, // the same as recorded
    };
    for (const Case& c : cases) {
        // Reads the first two arguments, so a case needs at least an option and its value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--script", file.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run.RunHeadless(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.named)) << r.err;
    }
}

TEST(ReplayRunTest, BadRecordingStepsAreRefusedByName)
{
    // The last field is a word the error must contain, so that a step refused for some other
    // reason does not pass. A null text marks the case whose script is put together in the loop.
    struct Case {
        const char* what;
        const char* text;
        const char* named;
    };
    // Left without its closing brace; the line below adds two, one for the settings and one for
    // the step around them.
    const char* cSettings = R"("recording": {"seed": 1, "fps": 60, "width": 1280, "height": 720)";
    const std::string header = std::string(R"({"at": 0, )") + cSettings + "}}";
    // Each text is well-formed JSON with one thing wrong in its content. The unknown key expects
    // "PadStart" because the message has to list names that are accepted, not just repeat the bad
    // one.
    const Case cases[] = {
        {"settings not an object", R"([{"at": 0, "recording": 5}])", "recording"},
        {"a setting missing", R"([{"at": 0, "recording": {"seed": 1, "fps": 60, "width": 1280}}])", "height"},
        {"an unknown setting", R"([{"at": 0, "recording": {"seed": 1, "fps": 60, "width": 1280, "height": 720, "speed": 2}}])",
            "speed"},
        {"fps out of range", R"([{"at": 0, "recording": {"seed": 1, "fps": 0, "width": 1280, "height": 720}}])", "fps"},
        {"store not an object", R"([{"at": 0, "recording": {"seed": 1, "fps": 60, "width": 1280, "height": 720, "store": []}}])",
            "store"},
        {"store value neither number nor text",
            R"([{"at": 0, "recording": {"seed": 1, "fps": 60, "width": 1280, "height": 720, "store": {"a": 1.5}}}])", "store"},
        {"bad ads", R"([{"at": 0, "recording": {"seed": 1, "fps": 60, "width": 1280, "height": 720, "ads": "all"}}])", "ads"},
        {"two recordings", nullptr, "one recording"},
        {"frame time zero", R"([{"at": 0, "frame_times": [[0, 5]]}])", "frame_times"},
        {"frame time above a minute", R"([{"at": 0, "frame_times": [[61, 5]]}])", "frame_times"},
        {"frame count zero", R"([{"at": 0, "frame_times": [[0.02, 0]]}])", "frame_times"},
        {"frame count fractional", R"([{"at": 0, "frame_times": [[0.02, 1.5]]}])", "frame_times"},
        {"frame times not pairs", R"([{"at": 0, "frame_times": [0.02, 5]}])", "frame_times"},
        {"end frames negative", R"([{"at": 0, "end_frames": -1}])", "end_frames"},
        {"screen too small", R"([{"at": 0, "screen": [8, 720]}])", "screen"},
        {"finger out of range", R"([{"at": 0, "touch": "down", "x": 1, "y": 1, "finger": 100}])", "finger"},
        {"unknown touch phase", R"([{"at": 0, "touch": "tap", "x": 1, "y": 1}])", "touch"},
        {"unknown pad axis", R"([{"at": 0, "pad_axis": "Sideways", "value": 0.5}])", "pad_axis"},
        {"pad value beyond the stick", R"([{"at": 0, "pad_axis": "Vertical", "value": 1.5}])", "pad_axis"},
        {"unknown key", R"([{"at": 0, "key": "down", "name": "Q"}])", "PadStart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same complete step twice: its settings have nothing missing or out of range, so the
        // repetition is what gets refused.
        const std::string text = c.text ? std::string(c.text) : "[" + header + ", " + header + "]";
        // A new script for each case, so nothing from an earlier parse carries over. The parser is
        // called directly, without starting the game.
        AutomationScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(json::parse(text), error));
        EXPECT_TRUE(Contains(error, c.named)) << error;
    }
}

TEST(ReplayRunTest, ARecordingThatCannotBeWrittenFailsTheRunAfterPlaying)
{
    GameRun run;
    const fs::path dump = run.Dir() / "out.json";
    // The folder in the recording's path does not exist. The dump is asked for as well, as proof
    // that the run was played to its end.
    RunResult r = run.RunHeadless(
        {"--frames", "3", "--record", (run.Dir() / "no-such-folder" / "r.json").string(), "--dump", dump.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot write the recording")) << r.err;
    EXPECT_TRUE(fs::exists(dump)) << "the run itself went on";

    // A full disk part way through: the run still ends, and says the recording is incomplete.
    RunResult full = run.RunHeadlessVia(GameRun::FileSizeLimit(4096),
        {"--scene", "Level1", "--autopilot", "--frames", "600", "--record", (run.Dir() / "r.json").string()});
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(Contains(full.err, "cannot write the recording")) << full.err;
}

} // namespace
