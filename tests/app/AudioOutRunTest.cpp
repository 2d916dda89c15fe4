// --audio-out end to end: the real game's sound mix as a WAV, in step with unscaled time, repeatable,
// louder with the throttle held, valid after an early quit, and a clear failure when it cannot be written.
#include "GameRun.h"
#include "WavRead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double cFrame = 1.0 / 60.0;

TEST(AudioOutRun, ThrottleHeldIsLouderThanIdleAndTheRecordingRepeats)
{
    GameRun run;
    auto held = run.Write("held.json", R"([{"at": 0, "axis": "Vertical", "value": 1}])");
    auto idle = run.Write("idle.json", R"([{"at": 0, "axis": "Vertical", "value": 0}])");
    auto record = [&](const std::filesystem::path& inScript, const std::string& inOut) {
        RunResult r = run.RunHeadless(
            {"--scene", "Level1", "--script", inScript.string(), "--audio-out", (run.Dir() / inOut).string(), "--seconds", "3"});
        EXPECT_EQ(r.status, 0) << r.err;
        return GameRun::ReadBytes(run.Dir() / inOut);
    };
    std::string heldBytes = record(held, "held.wav");
    Wav w = ReadWav(heldBytes);
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_NEAR(double(w.Frames()) / w.rate, 3.0, cFrame);

    Wav quiet = ReadWav(record(idle, "idle.wav"));
    ASSERT_TRUE(quiet.valid);
    // The engine: volume |throttle| + 0.5, so held at 1 it plays at twice the idle volume.
    const double heldRms = w.Rms(1.0, 3.0), idleRms = quiet.Rms(1.0, 3.0);
    EXPECT_GT(idleRms, 0.02) << "the idling engine is heard";
    EXPECT_GT(heldRms, idleRms * 1.5);

    EXPECT_EQ(record(held, "again.wav"), heldBytes) << "the same run records the same bytes";
}

TEST(AudioOutRun, PausedStretchIsSilentAndAnEarlyQuitLeavesAValidFile)
{
    GameRun run;
    auto script = run.Write("s.json", R"([{"at": 0.5, "pause": true}, {"at": 1.0, "pause": false}, {"at": 1.5, "quit": true}])");
    RunResult r
        = run.RunHeadless({"--scene", "Level1", "--script", script.string(), "--audio-out", (run.Dir() / "q.wav").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    Wav w = ReadWav(GameRun::ReadBytes(run.Dir() / "q.wav"));
    ASSERT_TRUE(w.valid);
    EXPECT_NEAR(double(w.Frames()) / w.rate, 1.5, 2 * cFrame) << "the recording follows unscaled time through the pause";
    EXPECT_GT(w.Rms(0.1, 0.45), 0.02);
    EXPECT_LT(w.Rms(0.6, 0.95), 1e-4) << "app pause pauses the sound";
    EXPECT_GT(w.Rms(1.1, 1.45), 0.02) << "and resumes it";
}

TEST(AudioOutRun, AnUnwritableRecordingFailsTheRunWithAMessage)
{
    GameRun run;
    const std::string bad = (run.Dir() / "no-such-folder" / "out.wav").string();
    RunResult r = run.RunHeadless({"--audio-out", bad, "--seconds", "0.2", "--dump", (run.Dir() / "d.json").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, bad)) << r.err;
    EXPECT_FALSE(GameRun::ReadJson(run.Dir() / "d.json").is_null()) << "the rest of the run's output is kept";

    RunResult missing = run.RunHeadless({"--audio-out"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Contains(missing.err, "--audio-out")) << missing.err;
}

} // namespace
