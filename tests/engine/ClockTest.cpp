// The game clock: time scale, the frame time cap, fixed steps per frame and the time seen inside a step.
#include "EngineFixture.h"

#include "platform/engine/Clock.h"

#include <cmath>

using eng::Clock;

namespace {

using GameClock = EngineTest;

// With scale 0 game time stands still, and whatever counts it waits: fixed steps, Invoke delays,
// WaitForSeconds. Frames, Update and unscaled time go on. Back at scale 1, the pending waits
// continue instead of being lost.
TEST_F(GameClock, TimeScaleZeroFreezesGameTimeStepsAndWaitsWhileUnscaledTimeRuns)
{
    Recorder* r = MakeRecorder("R");
    auto* counter = r->gameObject()->AddComponent<Counter>();
    Frames(6); // 0.1 s
    const double gameTime = Clock().time;
    const uint64_t steps = Clock().fixedStepCount;
    const double unscaled = Clock().unscaledTime;
    bool resumed = false;
    // The flag is passed as a parameter because a coroutine's frame keeps its parameters, while
    // captures would live in the temporary lambda, which is gone once this statement ends.
    r->StartCoroutine([](bool& outResumed) -> eng::Coroutine {
        co_await eng::WaitForSeconds{0.05};
        outResumed = true;
    }(resumed));
    r->Invoke("Ping", 0.05);
    const int updatesBefore = counter->updates;

    eng::Time::SetTimeScale(0.0f);
    // 60 frames of 1/60 s make one real second, far beyond both 0.05 s waits, so a wait that
    // counted real time would show here.
    Frames(60);
    EXPECT_DOUBLE_EQ(Clock().time, gameTime);
    EXPECT_DOUBLE_EQ(eng::Time::deltaTime(), 0.0);
    EXPECT_EQ(Clock().fixedStepCount, steps) << "no fixed steps while frozen";
    EXPECT_NEAR(Clock().unscaledTime - unscaled, 1.0, 1e-9);
    EXPECT_NEAR(eng::Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_EQ(counter->updates, updatesBefore + 60) << "frames and Update go on";
    EXPECT_EQ(r->pings, 0) << "delayed calls wait for game time";
    EXPECT_FALSE(resumed) << "coroutine waits count game time";

    eng::Time::SetTimeScale(1.0f);
    Frames(4); // 0.067 s of game time
    EXPECT_EQ(r->pings, 1);
    EXPECT_TRUE(resumed);
    EXPECT_GT(Clock().fixedStepCount, steps);
}

// Each 0.02 s frame adds 0.01 s of game time, so a step falls due on every second frame: 25 steps
// in 50 frames.
TEST_F(GameClock, HalfTimeScaleHalvesGameTimeAndSteps)
{
    auto* counter = eng::GameObject::Create("C")->AddComponent<Counter>();
    eng::Time::SetTimeScale(0.5f);
    Frames(50, 0.02); // 1 s real, 0.5 s game
    EXPECT_NEAR(Clock().time, 0.5, 1e-9);
    EXPECT_NEAR(Clock().unscaledTime, 1.0, 1e-9);
    EXPECT_EQ(counter->fixedUpdates, 25);
    EXPECT_NEAR(eng::Time::deltaTime(), 0.01, 1e-6);
}

// The scale also reads back as 0, so the negative value is replaced when set or read, and game
// time cannot run backwards.
TEST_F(GameClock, NegativeTimeScaleIsTreatedAsZero)
{
    eng::Time::SetTimeScale(-2.0f);
    Frames(10);
    EXPECT_DOUBLE_EQ(Clock().time, 0.0);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
}

// One row of the table below: a single first frame on a fresh engine, so the expected values start
// from time zero.
struct StepCase {
    double frameTime;
    int steps; // fixed steps run by the first frame
    double gameTime; // game time after it
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> { };

TEST_P(FixedSteps, FirstFrameRunsStepsForItsCappedGameTime)
{
    auto* counter = eng::GameObject::Create("C")->AddComponent<Counter>();
    Frames(1, GetParam().frameTime);
    EXPECT_EQ(counter->fixedUpdates, GetParam().steps);
    EXPECT_EQ(Clock().fixedStepCount, uint64_t(GetParam().steps));
    EXPECT_NEAR(Clock().time, GetParam().gameTime, 1e-9);
    EXPECT_NEAR(Clock().unscaledTime, GetParam().frameTime, 1e-9) << "unscaled time is not capped";
}

INSTANTIATE_TEST_SUITE_P(GameClock, FixedSteps,
    ::testing::Values(StepCase{0.0, 0, 0.0}, StepCase{0.01, 0, 0.01}, StepCase{0.019, 0, 0.019}, StepCase{0.02, 1, 0.02},
        StepCase{0.03, 1, 0.03}, StepCase{0.04, 2, 0.04}, StepCase{0.1, 5, 0.1}, StepCase{0.333, 16, 0.333},
        StepCase{0.5, 16, 0.333}, StepCase{30.0, 16, 0.333}));

TEST_F(GameClock, StepsPerFrameFollowTheFrameTime)
{
    auto* counter = eng::GameObject::Create("C")->AddComponent<Counter>();
    // At 60 fps a frame runs no step or one; at 30 fps one or two.
    std::vector<int> perFrame;
    // These frames end at 0.017, 0.033, 0.05, 0.067, 0.083 and 0.1 s. The first falls short of
    // 0.02; the last lands on the fifth step's time, and rounding in the summed frame times must
    // not delay that step.
    for (int i = 0; i < 6; ++i) {
        int before = counter->fixedUpdates;
        Frames(1, 1.0 / 60.0);
        perFrame.push_back(counter->fixedUpdates - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    perFrame.clear();
    // Continuing from 0.1 s, the frames end at 0.133, 0.167 and 0.2 s: step 0.12, then 0.14 and
    // 0.16, then 0.18 and 0.20.
    for (int i = 0; i < 3; ++i) {
        int before = counter->fixedUpdates;
        Frames(1, 1.0 / 30.0);
        perFrame.push_back(counter->fixedUpdates - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 2}));
    // 108 frames add 1.8 s to the 0.2 s so far, which shows that no step is dropped or doubled
    // over a longer run.
    Frames(108, 1.0 / 60.0);
    EXPECT_EQ(counter->fixedUpdates, 100) << "2 s of game time";
}

TEST_F(GameClock, GameTimeInsideAFixedStepIsThatStepsTime)
{
    Recorder* r = MakeRecorder("R");
    double timeInUpdate = -1.0, deltaInFixed = -1.0, fixedTimeInFixed = -1.0;
    // Runs in every step and overwrites both values, so after the frames they hold those of the
    // last step, 0.14.
    r->actions["FixedUpdate"] = [&](Recorder&) {
        deltaInFixed = eng::Time::deltaTime();
        fixedTimeInFixed = eng::Time::fixedTime();
    };
    r->actions["Update"] = [&](Recorder&) { timeInUpdate = eng::Time::time(); };
    // The first frame runs five steps, up to 0.10. The second reaches 0.15 and runs those at 0.12
    // and 0.14, leaving 0.01 s over.
    Frames(1, 0.1);
    Frames(1, 0.05);
    ASSERT_EQ(r->fixedTimes.size(), 7u);
    for (size_t n = 0; n < r->fixedTimes.size(); ++n)
        EXPECT_NEAR(r->fixedTimes[n], double(n + 1) * Clock::cFixedStep, 1e-9) << "step " << n;
    EXPECT_NEAR(deltaInFixed, Clock::cFixedStep, 1e-6);
    EXPECT_NEAR(fixedTimeInFixed, 0.14, 1e-6) << "the fixed time of a step is that step's time";
    EXPECT_NEAR(eng::Time::fixedTime(), 0.14, 1e-6) << "after the steps: the last step's time";
    EXPECT_NEAR(timeInUpdate, 0.15, 1e-6) << "Update sees the frame's time again";
    EXPECT_NEAR(eng::Time::deltaTime(), 0.05, 1e-6);
}

TEST_F(GameClock, StepTimesContinueAcrossTimeScaleChanges)
{
    Recorder* r = MakeRecorder("R");
    Frames(1, 0.05);
    eng::Time::SetTimeScale(0.0f);
    // Half a real second passes frozen. It must add no steps and must also keep the 0.01 s left
    // over from the first frame, or the next step would not come at 0.06.
    Frames(10, 0.05);
    eng::Time::SetTimeScale(2.0f);
    Frames(1, 0.05);
    // Game time 0.05, then 0.15: steps 0.02, 0.04, then 0.06 .. 0.14.
    ASSERT_EQ(r->fixedTimes.size(), 7u);
    for (size_t n = 0; n < r->fixedTimes.size(); ++n)
        EXPECT_NEAR(r->fixedTimes[n], double(n + 1) * Clock::cFixedStep, 1e-9) << "step " << n;
    EXPECT_NEAR(Clock().time, 0.15, 1e-9);
}

TEST_F(GameClock, FrameCountCountsEveryFrame)
{
    Frames(7);
    // Both ways of reading the count agree, and it starts at zero because the fixture builds a new
    // engine for each test.
    EXPECT_EQ(eng::Time::frameCount(), 7u);
    EXPECT_EQ(engine->FrameCount(), 7u);
}

} // namespace
