// The recording file between frames: valid JSON and a valid script after every frame (a run that crashes
// leaves a usable recording), frame times written at least every 60 frames and in full at the end.
#include "GameRun.h"
#include "app/AutomationScript.h"
#include "app/InputRecorder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

// Feeds an InputRecorder 150 uneven frames on a hand-moved clock, and after each one reads the
// file back from disk and parses it with a new AutomationScript. Once the recorder is closed, the
// finished file is parsed again, and its frame times, moves and pause are compared with what was
// fed in.
TEST(InputRecorderTest, TheFileIsAPlayableScriptAfterEveryFrame)
{
    GameRun run; // only for its folder
    const fs::path file = run.Dir() / "r.json";
    double now = 0.0;
    // The lambda holds a reference, so moving now on below also moves the recorder's clock.
    InputRecorder recorder([&now] { return now; });
    RecordedSettings settings;
    settings.seed = 9;
    settings.ads = "none";
    std::string error;
    ASSERT_TRUE(recorder.Open(file.string(), settings, error)) << error;

    int64_t framesInFile = 0;
    for (int frame = 0; frame < 150; ++frame) {
        const double dt = frame % 3 == 0 ? 0.02 : 0.0125; // uneven, as a window's
        if (frame == 10)
            recorder.OnPause(true);
        recorder.BeginFrame(now, dt);
        if (frame % 7 == 0)
            recorder.OnInputApplied(
                eng::InputEvent::Pointer(eng::InputEvent::Type::PointerMove, frame % 2, {float(frame), 5.5f}));
        // The clock moves before EndFrame, so the recorder sees the time at which the frame ended.
        now += dt;
        recorder.EndFrame();

        AutomationScript script;
        std::string why;
        const json doc = GameRun::ReadJson(file);
        ASSERT_TRUE(doc.is_array()) << "after frame " << frame << ":\n" << GameRun::ReadBytes(file);
        ASSERT_TRUE(script.Parse(doc, why)) << "after frame " << frame << ": " << why;
        ASSERT_TRUE(script.Recorded());
        EXPECT_EQ(script.Recorded()->seed, 9u);
        framesInFile = 0;
        while (script.NextFrameTime())
            ++framesInFile;
        // The bound is zero or less up to frame 59, then it bites: after frame 149 at least 90
        // times must be on disk.
        EXPECT_GE(framesInFile, frame + 1 - 60) << "frame times are at most 60 frames behind";
        EXPECT_FALSE(script.RecordedFrames()) << "not ended yet";
    }
    ASSERT_TRUE(recorder.Close(error)) << error;

    AutomationScript script;
    ASSERT_TRUE(script.Parse(GameRun::ReadJson(file), error)) << error;
    EXPECT_EQ(script.RecordedFrames(), 150);
    // Every frame's own time, in order.
    for (int frame = 0; frame < 150; ++frame) {
        std::optional<double> dt = script.NextFrameTime();
        ASSERT_TRUE(dt) << frame;
        // Compared exactly, so a frame time has to survive the trip through JSON text without
        // rounding.
        EXPECT_EQ(*dt, frame % 3 == 0 ? 0.02 : 0.0125) << frame;
    }
    EXPECT_FALSE(script.NextFrameTime());
    int moves = 0, pauses = 0;
    for (const ScriptStep& s : script.Steps()) {
        moves += s.kind == ScriptStep::Kind::Touch ? 1 : 0;
        pauses += s.kind == ScriptStep::Kind::Pause ? 1 : 0;
        if (s.kind == ScriptStep::Kind::Touch) {
            EXPECT_EQ(s.phase, "move");
            EXPECT_EQ(s.y, 5.5);
            EXPECT_EQ(s.finger, int(s.x) % 2) << "the finger of each move";
        }
    }
    // Frames 0, 7, 14 and so on up to 147 each sent one move: 147 / 7 + 1 = 22.
    EXPECT_EQ(moves, 22);
    EXPECT_EQ(pauses, 1);
}
