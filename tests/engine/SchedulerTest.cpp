// Delayed named calls and coroutines: when they run, how they are cancelled, and what happens when
// their owner goes away.
#include "EngineFixture.h"

#include <algorithm>

using eng::Coroutine;
using eng::GameObject;
using eng::Ref;

namespace {

// Drives the engine's scheduler frame by frame through a Recorder, whose actions table lets a test
// run its own code inside Update, FixedUpdate or a delayed call and whose counters show what ran.
// Delayed calls are scheduled by name and observed through pings, pongs and the pending count.
// Coroutines report through a trace vector and a flag that clears when their frame is freed. Time
// moves only when a test calls Frames, so each expectation belongs to an exact point between
// frames.
bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

// ---- delayed calls ----

using DelayedCalls = EngineTest;

TEST_F(DelayedCalls, ZeroDelayRunsOnTheNextFrameNeverInsideTheCall)
{
    Recorder* r = MakeRecorder("R");
    Frames();
    // Starts at -1 so that an Update which never ran cannot pass for one that saw no ping.
    int pingsRightAfter = -1;
    r->actions["Update"] = [&](Recorder& self) {
        // Erasing the entry makes this a one-shot. Left in place, Update would schedule another
        // Ping in every frame and IsInvoking would still be true at the end.
        self.actions.erase("Update");
        self.Invoke("Ping", 0.0);
        pingsRightAfter = self.pings;
    };
    Frames();
    EXPECT_EQ(pingsRightAfter, 0);
    EXPECT_EQ(r->pings, 0) << "not later in the frame that scheduled it either";
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Frames();
    EXPECT_EQ(r->pings, 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(DelayedCalls, ZeroDelayScheduledByADelayedCallWaitsForTheNextFrame)
{
    Recorder* r = MakeRecorder("R");
    // Each run books the next one while due calls are being processed. If the scheduler took up
    // calls added during that pass, this would never leave the first frame.
    r->actions["Ping"] = [](Recorder& self) { self.Invoke("Ping", 0.0); };
    r->Invoke("Ping", 0.0);
    for (int frame = 1; frame <= 5; ++frame) {
        Frames();
        EXPECT_EQ(r->pings, frame) << "one run per frame, never a loop inside one frame";
    }
}

TEST_F(DelayedCalls, EverySchedulingIsItsOwnPendingCall)
{
    Recorder* r = MakeRecorder("R");
    // One call is added per frame, so calls of the same name and owner pile up instead of
    // replacing each other. The first is due 1 s after the first frame, which is why none has run
    // when the 60 frames are over.
    r->actions["Update"] = [](Recorder& self) { self.Invoke("Ping", 1.0); };
    Frames(60);
    r->actions.erase("Update");
    EXPECT_EQ(engine->GetScheduler().PendingCalls(), 60u);
    EXPECT_EQ(r->pings, 0);

    int most = 0;
    // The calls fall due one frame apart, as they were scheduled: about 30 have run by index 29
    // and all 60 by about index 59. The remaining frames would expose a call that ran twice.
    for (int frame = 0; frame < 90; ++frame) {
        int before = r->pings;
        Frames();
        most = std::max(most, r->pings - before);
        if (frame == 29) {
            EXPECT_NEAR(r->pings, 30, 1) << "one call per frame as they fall due";
        }
    }
    EXPECT_EQ(r->pings, 60) << "each scheduled call runs exactly once";
    // Two rather than one, because rounding of the summed frame times can put neighbouring calls
    // into the same frame.
    EXPECT_LE(most, 2);
    EXPECT_EQ(engine->GetScheduler().PendingCalls(), 0u);
}

TEST_F(DelayedCalls, CallsRunInDueOrderThenSchedulingOrder)
{
    Recorder* r = MakeRecorder("R");
    std::vector<std::string> order;
    r->actions["Ping"] = [&](Recorder&) { order.push_back("Ping"); };
    r->actions["Pong"] = [&](Recorder&) { order.push_back("Pong"); };
    // Scheduled in the order Pong, Ping, Ping with delays 0.1, 0.05 and 0.1. The middle one is due
    // first, and the two that tie at 0.1 keep their scheduling order, which gives Ping, Pong,
    // Ping.
    r->Invoke("Pong", 0.1);
    r->Invoke("Ping", 0.05);
    r->Invoke("Ping", 0.1);
    Frames(12);
    EXPECT_EQ(order, (std::vector<std::string>{"Ping", "Pong", "Ping"}));
}

TEST_F(DelayedCalls, CancelInvokeByNameAndAll)
{
    Recorder* r = MakeRecorder("R");
    r->Invoke("Ping", 0.1);
    r->Invoke("Ping", 0.2);
    r->Invoke("Pong", 0.1);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Pong"));
    // Long enough to pass both 0.1 and 0.2, so a Ping that survived the cancel would be counted.
    Frames(30);
    EXPECT_EQ(r->pings, 0);
    EXPECT_EQ(r->pongs, 1);

    Recorder* other = MakeRecorder("Other");
    r->Invoke("Ping", 0.1);
    r->Invoke("Pong", 0.1);
    other->Invoke("Ping", 0.1);
    r->CancelInvoke();
    Frames(30);
    EXPECT_EQ(r->pings, 0);
    // Still the one Pong from the first half; the second was cancelled together with the Ping.
    EXPECT_EQ(r->pongs, 1);
    EXPECT_EQ(other->pings, 1) << "only the calls of that behaviour are cancelled";
}

TEST_F(DelayedCalls, CancelFromInsideADelayedCallStopsCallsDueInTheSameFrame)
{
    // Cancelling by name and cancelling everything are both tried, the latter while the call that
    // asks for it is itself being run.
    const std::function<void(Recorder&)> cancels[]
        = {[](Recorder& self) { self.CancelInvoke("Pong"); }, [](Recorder& self) { self.CancelInvoke(); }};
    for (const auto& cancel : cancels) {
        Recorder* r = MakeRecorder("R");
        r->actions["Ping"] = cancel;
        // Ping is scheduled before Pong with the same delay, so it runs first and its cancel must
        // reach a call that is already due in this frame. The Pong at 0.5 checks that later calls
        // go too.
        r->Invoke("Ping", 0.1);
        r->Invoke("Pong", 0.1);
        r->Invoke("Pong", 0.5);
        Frames(60);
        EXPECT_EQ(r->pings, 1);
        EXPECT_EQ(r->pongs, 0);
        EXPECT_EQ(engine->GetScheduler().PendingCalls(), 0u);
    }
}

TEST_F(DelayedCalls, CallOnADestroyedBehaviourIsDropped)
{
    Recorder* r = MakeRecorder("R");
    r->Invoke("Ping", 0.1);
    r->Invoke("Ping", 0.5);
    eng::Destroy(r->gameObject());
    // Lets the destruction take effect before the first call is due at 0.1.
    Frames();
    // Fresh objects may reuse the freed slots; they must not receive the old calls.
    std::vector<Recorder*> fresh;
    for (int i = 0; i < 8; ++i)
        fresh.push_back(MakeRecorder("Fresh" + std::to_string(i)));
    // Creating objects may have logged something; after this, a line can only come from the frames
    // in which the old calls fall due.
    engine->GetLog().Clear();
    Frames(60);
    for (Recorder* f : fresh)
        EXPECT_EQ(f->pings, 0);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(engine->GetScheduler().PendingCalls(), 0u);
}

TEST_F(DelayedCalls, UnknownMethodIsLoggedWhenDue)
{
    Recorder* r = MakeRecorder("R");
    r->Invoke("Jump", 0.0);
    // Scheduling does not check the name. The error appears when the call is due, and it names
    // both the method and the behaviour's type.
    EXPECT_TRUE(LogLines().empty());
    Frames();
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(Contains(LogLines()[0], "Jump")) << LogLines()[0];
    EXPECT_TRUE(Contains(LogLines()[0], "Recorder")) << LogLines()[0];
}

TEST_F(DelayedCalls, CallScheduledInsideAFixedStepCountsFromTheStepsTime)
{
    Recorder* r = MakeRecorder("R");
    r->actions["FixedUpdate"] = [](Recorder& self) {
        self.actions.erase("FixedUpdate");
        self.Invoke("Ping", 0.1); // from 0.02: due at 0.12
    };
    // One long frame holds several fixed steps, and the first of them, at 0.02, schedules the
    // call. Counting from the frame's end at 0.1 would make it due at 0.2 and fail the last check;
    // counting from 0 would make it run by 0.115 and fail the one before.
    Frames(1, 0.1);
    Frames(1, 0.015); // 0.115
    EXPECT_EQ(r->pings, 0);
    Frames(1, 0.01); // 0.125
    EXPECT_EQ(r->pings, 1);
}

// ---- coroutines ----

struct AliveFlag {
    bool* alive;
    explicit AliveFlag(bool* inAlive)
        : alive(inAlive)
    {
        *alive = true;
    }
    // As a local of a coroutine this runs when the body finishes or when the suspended frame is
    // destroyed, so a false flag proves the frame is gone. The bool has to outlive the coroutine.
    ~AliveFlag() { *alive = false; }
};

// Passes through three kinds of wait: a timed one, a single frame, and a timed one of zero length.
// The trace is held by reference in the coroutine frame, so the caller's vector must outlive it.
Coroutine Steps(std::vector<std::string>& ioTrace, bool* outAlive)
{
    AliveFlag flag(outAlive);
    ioTrace.push_back("a");
    co_await eng::WaitForSeconds{0.25};
    ioTrace.push_back("b");
    co_await eng::NextFrame{};
    ioTrace.push_back("c");
    co_await eng::WaitForSeconds{0.0};
    ioTrace.push_back("d");
}

using Coroutines = EngineTest;

TEST_F(Coroutines, RunAtOnceToTheFirstWaitThenWaitGameTime)
{
    Recorder* r = MakeRecorder("R");
    std::vector<std::string> trace;
    bool alive = false;
    r->StartCoroutine(Steps(trace, &alive));
    EXPECT_EQ(trace, (std::vector<std::string>{"a"})) << "before StartCoroutine returns";
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 1u);

    // 0.0625 is exact in binary, so four steps add up to exactly 0.25 and the wait ends on the
    // fourth frame without a rounding error deciding it.
    Frames(3, 0.0625);
    EXPECT_EQ(trace.size(), 1u) << "0.1875 s";
    Frames(1, 0.0625);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"})) << "0.25 s";
    Frames(1, 0.0625);
    EXPECT_EQ(trace.back(), "c");
    Frames(1, 0.0625);
    EXPECT_EQ(trace.back(), "d") << "a wait of 0 resumes on the next frame";
    EXPECT_FALSE(alive) << "a finished coroutine is freed";
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

TEST_F(Coroutines, StartedDuringUpdateResumesOnALaterFrame)
{
    Recorder* r = MakeRecorder("R");
    Frames();
    std::vector<std::string> trace;
    r->actions["Update"] = [&](Recorder& self) {
        self.actions.erase("Update");
        // The lambda captures nothing and takes its data as parameters. Parameters are kept in the
        // coroutine frame, while captures live in the lambda object, a temporary that is gone by
        // the time the coroutine resumes.
        self.StartCoroutine([](std::vector<std::string>& ioTrace) -> Coroutine {
            ioTrace.push_back("first");
            co_await eng::NextFrame{};
            ioTrace.push_back("second");
        }(trace));
    };
    Frames();
    EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
    Frames();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Coroutines, WaitUntilResumesOnTheFirstFrameTheConditionHolds)
{
    Recorder* r = MakeRecorder("R");
    bool ready = false, resumed = false;
    int checks = 0;
    r->StartCoroutine([](bool& inReady, bool& outResumed, int& ioChecks) -> Coroutine {
        // The condition is a named local, so it lives in the coroutine frame for as long as the
        // wait lasts.
        eng::WaitUntil ready{[&] {
            ++ioChecks;
            return inReady;
        }};
        co_await ready;
        outResumed = true;
    }(ready, resumed, checks));
    Frames(5);
    EXPECT_FALSE(resumed);
    // Exactly five also means that beginning the wait adds no check of its own.
    EXPECT_EQ(checks, 5) << "checked once per frame";
    ready = true;
    Frames();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

TEST_F(Coroutines, StopAllFromInsideTheCoroutineIsSafe)
{
    Recorder* r = MakeRecorder("R");
    std::vector<std::string> trace;
    bool aliveSelf = false, aliveSibling = false;
    r->StartCoroutine(Steps(trace, &aliveSibling));
    r->StartCoroutine([](Recorder& inOwner, std::vector<std::string>& ioTrace, bool* outAlive) -> Coroutine {
        AliveFlag flag(outAlive);
        co_await eng::NextFrame{};
        ioTrace.push_back("stopping");
        // A coroutine may only be destroyed while suspended, so stopping the one that is running
        // cannot free it here. It carries on to its next co_await and goes no further.
        inOwner.StopAllCoroutines();
        co_await eng::NextFrame{};
        ioTrace.push_back("never");
    }(*r, trace, &aliveSelf));
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "stopping"}));
    EXPECT_FALSE(aliveSelf) << "the stopped coroutine is freed";
    EXPECT_FALSE(aliveSibling);
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

TEST_F(Coroutines, StopAllDuringTheFirstRunIsSafe)
{
    Recorder* r = MakeRecorder("R");
    bool alive = false, reachedEnd = false;
    r->StartCoroutine([](Recorder& inOwner, bool* outAlive, bool& outEnd) -> Coroutine {
        AliveFlag flag(outAlive);
        // Runs while StartCoroutine is still on the stack, before the coroutine has reached its
        // first wait. The stop must still count, so the co_await below is never resumed.
        inOwner.StopAllCoroutines();
        co_await eng::NextFrame{};
        outEnd = true;
    }(*r, &alive, reachedEnd));
    Frames(3);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(alive);
}

TEST_F(Coroutines, CoroutineWithoutAWaitFinishesInsideTheCall)
{
    Recorder* r = MakeRecorder("R");
    bool alive = false;
    int runs = 0;
    r->StartCoroutine([](bool* outAlive, int& ioRuns) -> Coroutine {
        AliveFlag flag(outAlive);
        ++ioRuns;
        // Without a co_await, this co_return is what makes the lambda a coroutine at all.
        co_return;
    }(&alive, runs));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

TEST_F(Coroutines, OwnerDestroyedNeverResumes)
{
    Recorder* r = MakeRecorder("R");
    std::vector<std::string> trace;
    bool alive = false;
    r->StartCoroutine(Steps(trace, &alive));
    // Stops at 0.125 s, halfway through the first wait of 0.25 s. The ten frames after the
    // destruction go well past that time, so a coroutine left behind would add "b".
    Frames(2, 0.0625);
    eng::Destroy(r->gameObject());
    Frames(1, 0.0625);
    EXPECT_FALSE(alive) << "freed with its owner";
    Frames(10, 0.0625);
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

TEST_F(Coroutines, CoroutinesStartingManyOthersWhileRunning)
{
    Recorder* r = MakeRecorder("R");
    int finished = 0;
    r->StartCoroutine([](Recorder& inOwner, int& ioFinished) -> Coroutine {
        co_await eng::NextFrame{};
        // Starting 50 coroutines adds to the scheduler's set while it is resuming this one, so
        // resuming must cope with that set growing. Each new one runs at once to its first wait.
        for (int i = 0; i < 50; ++i)
            inOwner.StartCoroutine([](int& ioDone) -> Coroutine {
                co_await eng::NextFrame{};
                ++ioDone;
            }(ioFinished));
        co_await eng::NextFrame{};
        ++ioFinished;
    }(*r, finished));
    Frames();
    EXPECT_EQ(finished, 0);
    // The 50 new ones plus the starter, which is at its second wait. All 51 resume and finish in
    // the next frame.
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 51u);
    Frames();
    EXPECT_EQ(finished, 51);
    EXPECT_EQ(engine->GetScheduler().RunningCoroutines(), 0u);
}

} // namespace
