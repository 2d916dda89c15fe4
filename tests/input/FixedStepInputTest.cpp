// Presses and releases reach the first fixed step after them, and no later one, whatever the frame rate.
#include "InputFixture.h"

#include "platform/engine/Reflection.h"
#include "platform/input/Input.h"

#include <string>
#include <vector>

// Records what Input reports inside each fixed step and checks that a press or release shows up in
// one step only. The probe's FixedUpdate calls onFixed, which appends a StepRecord to steps; the
// tests queue an event, run one frame to apply it, note the size of steps and then run more. That
// size is the index of the first step able to see the event. The parameter of the suite is the
// frame time, so the same checks run with fewer and with more fixed steps than frames.
ENG_REFLECT(FixedProbe, eng::Behaviour) { }

using eng::Input;
using eng::Key;
using eng::TouchPhase;

namespace {
struct StepRecord {
    uint64_t frame;
    bool keyUp, keyDown, keyHeld;
    int touches;
    // The phase numbers of all touches in list order, joined without a separator; with a single
    // touch this is just its own number.
    std::string phases;
};
} // namespace

class FixedStepInputTest : public InputTest, public ::testing::WithParamInterface<double> {
protected:
    FixedStepInputTest()
    {
        auto* o = eng::GameObject::Create("Probe");
        auto* p = o->AddComponent<FixedProbe>();
        p->onFixed = [this] {
            std::string phases;
            for (int i = 0; i < Input::touchCount(); ++i)
                phases += std::to_string(int(Input::GetTouch(i).phase));
            steps.push_back({eng::Time::frameCount(), Input::GetKeyUp(Key::Space), Input::GetKeyDown(Key::Space),
                Input::GetKey(Key::Space), Input::touchCount(), phases});
        };
    }
    // Runs frames until at least inSteps more fixed steps have run.
    void RunSteps(size_t inSteps)
    {
        // With long frames one call to Frames can add several steps, so the target may be
        // overshot. The guard ends the loop after 1000 frames even if no fixed step runs.
        size_t target = steps.size() + inSteps;
        for (int guard = 0; steps.size() < target && guard < 1000; ++guard)
            world.Frames(1, GetParam());
    }
    int CountKeyUps() const
    {
        int n = 0;
        for (auto& s : steps)
            n += s.keyUp;
        return n;
    }
    std::vector<StepRecord> steps;
};

TEST_P(FixedStepInputTest, KeyPressAndReleaseAreEachSeenByExactlyOneFixedStep)
{
    RunSteps(2);
    world.KeyDown(Key::Space);
    world.Frames(1, GetParam());
    uint64_t pressFrame = eng::Time::frameCount();
    // The frame above ran its own fixed steps before it applied the press, so the next record, at
    // this index, is the first that can show it.
    size_t before = steps.size();
    RunSteps(3);
    int downs = 0;
    for (size_t i = before; i < steps.size(); ++i) {
        downs += steps[i].keyDown;
        EXPECT_TRUE(steps[i].keyHeld);
        EXPECT_GT(steps[i].frame, pressFrame); // fixed steps come before the input step of a frame
    }
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(steps[before].keyDown) << "the first fixed step after the press sees it";

    world.KeyUp(Key::Space);
    world.Frames(1, GetParam());
    before = steps.size();
    RunSteps(3);
    // Counts over the whole test, so a release reported before the key was lifted would fail here
    // too.
    EXPECT_EQ(CountKeyUps(), 1);
    EXPECT_TRUE(steps[before].keyUp) << "the first fixed step after the release sees it";
    EXPECT_FALSE(steps[before].keyHeld);
}

TEST_P(FixedStepInputTest, TouchEndIsSeenByExactlyOneFixedStep)
{
    world.PointerDown(5, 5);
    world.Frames(1, GetParam());
    // Lets fixed steps see the finger down first, so the records checked below concern the release
    // alone.
    RunSteps(2);
    world.PointerUp(5, 5);
    world.Frames(1, GetParam());
    size_t before = steps.size();
    RunSteps(3);
    ASSERT_EQ(steps[before].touches, 1);
    EXPECT_EQ(steps[before].phases, std::to_string(int(TouchPhase::Ended)));
    for (size_t i = before + 1; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].touches, 0) << "step " << i;
}

TEST_P(FixedStepInputTest, TapBetweenTwoFixedStepsStillReachesOne)
{
    // Down and up in consecutive frames, possibly with no fixed step between them.
    world.PointerDown(5, 5);
    world.Frames(1, GetParam());
    world.PointerUp(5, 5);
    world.Frames(1, GetParam());
    RunSteps(3);
    int ended = 0;
    // Adds 1 for each step that lists an ended touch, wherever it falls, since the number of steps
    // between press and release depends on the frame time.
    for (auto& s : steps)
        ended += s.phases.find(std::to_string(int(TouchPhase::Ended))) != std::string::npos;
    EXPECT_EQ(ended, 1);
}

// Frame times: several frames per fixed step, about one, and several fixed steps per frame.
INSTANTIATE_TEST_SUITE_P(FrameRates, FixedStepInputTest, ::testing::Values(1.0 / 144.0, 1.0 / 60.0, 1.0 / 50.0, 0.1));

TEST_F(InputTest, ReleaseWaitsWhileTimeIsFrozenAndReachesTheFirstStepAfter)
{
    std::vector<bool> ups;
    auto* p = eng::GameObject::Create("Probe")->AddComponent<FixedProbe>();
    p->onFixed = [&] { ups.push_back(Input::GetKeyUp(Key::S)); };
    world.KeyDown(Key::S);
    world.Frames(1, 0.02);
    eng::Time::SetTimeScale(0.0f);
    world.KeyUp(Key::S);
    for (int i = 0; i < 5; ++i)
        world.Frames(1, 0.02);
    // Taken after the release was applied with time stopped, so this is the index of the first
    // step once time runs again.
    size_t frozen = ups.size();
    eng::Time::SetTimeScale(1.0f);
    world.Frames(1, 0.05); // two steps
    ASSERT_EQ(ups.size(), frozen + 2);
    // Both steps run in the same frame, yet only the first sees the release: the edge is used up
    // per fixed step, not per frame.
    EXPECT_TRUE(ups[frozen]);
    EXPECT_FALSE(ups[frozen + 1]);
}
