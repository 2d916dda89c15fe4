// The engine instance and its frame loop: hook order, fixed steps, app pause (see the engine rules in the
// architecture notes). Object lifetime, copying and look-ups have files of their own.
#include "platform/engine/Engine.h"

#include "platform/base/Report.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace eng {

static Engine* sEngine = nullptr;

Engine::Engine(const EngineSettings& inSettings)
    : mSettings(inSettings)
    , mScheduler(mClock)
    , mRandom(uint32_t(inSettings.seed))
{
    assert(!sEngine && "only one engine at a time");
    sEngine = this;
    mLog.SetEcho(inSettings.logToStderr);
    if (!inSettings.logFile.empty())
        mLog.SetFile(inSettings.logFile);
    mScenes = std::make_unique<SceneManager>(*this);
    // Platform services report their runtime failures into this engine's log, each once per engine.
    base::ResetReportOnce();
    base::SetReportSink([this](const std::string& inLine) { mLog.Write(inLine); });
}

Engine::~Engine()
{
    mScheduler.Clear();
    for (auto& root : mRoots)
        NotifyDisableAndDestroy(*root);
    mBehaviours.clear();
    mRoots.clear();
    mScenes.reset();
    base::SetReportSink({});
    sEngine = nullptr;
}

Engine& Engine::Get()
{
    assert(sEngine && "no engine is running");
    return *sEngine;
}

Engine* Engine::TryGet() { return sEngine; }

void Engine::AddSubsystem(Subsystem* inSubsystem) { mSubsystems.push_back(inSubsystem); }

void Engine::RemoveSubsystem(Subsystem* inSubsystem)
{
    mSubsystems.erase(std::remove(mSubsystems.begin(), mSubsystems.end(), inSubsystem), mSubsystems.end());
}

void Engine::SetScreenSize(int inWidth, int inHeight)
{
    mSettings.screenWidth = inWidth;
    mSettings.screenHeight = inHeight;
}

void Engine::OpenURL(const std::string& inUrl)
{
    mOpenedUrls.push_back(inUrl);
    if (urlOpener)
        urlOpener(inUrl);
}

size_t Engine::BehaviourCount() const { return mBehaviours.size() - mBehaviourHoles; }

// ---- frame loop ----

template <class F> void Engine::ForEachLiveBehaviour(F&& inF)
{
    // Hooks may create or destroy objects: walk a copy. Pointers stay valid until the end of the frame.
    // The copies are kept per nesting depth, so a frame allocates nothing once they have grown.
    if (mSnapshotDepth == mSnapshots.size())
        mSnapshots.emplace_back();
    std::vector<Behaviour*>& snapshot = mSnapshots[mSnapshotDepth++];
    snapshot.assign(mBehaviours.begin(), mBehaviours.end());
    for (Behaviour* b : snapshot)
        if (b && b->mStarted && b->IsActiveAndEnabled())
            inF(*b);
    snapshot.clear();
    --mSnapshotDepth;
}

void Engine::RunStarts()
{
    // Starts may enable or create further behaviours; those start at this same point.
    for (int guard = 0; guard < 64 && !mStartQueue.empty(); ++guard) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(mStartQueue);
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b)
                continue;
            b->mStartQueued = false;
            if (b->mStarted || !b->IsActiveAndEnabled())
                continue;
            b->mStarted = true;
            b->Start();
        }
    }
}

void Engine::RunFixedStep()
{
    mClock.inFixedStep = true;
    mClock.time = double(mFixedStepIndex + 1) * Clock::cFixedStep;
    mClock.frameTime = Clock::cFixedStep;
    for (Subsystem* s : mSubsystems)
        s->BeforeFixedStep();
    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    for (Subsystem* s : mSubsystems)
        s->FixedStep();
    ++mFixedStepIndex;
    ++mClock.fixedStepCount;
    mClock.inFixedStep = false;
}

void Engine::Frame(double inUnscaledFrameTime)
{
    double dt = std::max(0.0, inUnscaledFrameTime);
    ++mClock.frameCount;
    mClock.unscaledFrameTime = dt;
    mClock.unscaledTime += dt;
    double scaled = std::min(dt, Clock::cMaxFrameTime) * mClock.timeScale;
    mClock.frameGameTime += scaled;
    mClock.time = mClock.frameGameTime;
    mClock.frameTime = scaled;

    RunStarts();

    // Fixed steps of game time; a tiny tolerance keeps 0.02 multiples from slipping a frame.
    while (double(mFixedStepIndex + 1) * Clock::cFixedStep <= mClock.frameGameTime + 1e-9)
        RunFixedStep();
    mClock.time = mClock.frameGameTime;
    mClock.frameTime = scaled;

    for (Subsystem* s : mSubsystems)
        s->BeforeUpdate();

    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
    mScheduler.RunDue();
    ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });

    for (Subsystem* s : mSubsystems)
        s->AfterLateUpdate(dt);
    for (Subsystem* s : mSubsystems)
        s->Render();

    RunDestroyQueue();
    mScenes->EndOfFrame();
    for (Subsystem* s : mSubsystems)
        s->EndOfFrame();

    if (mBehaviourHoles > 0) {
        size_t w = 0;
        for (Behaviour* b : mBehaviours)
            if (b) {
                b->mListIndex = int(w);
                mBehaviours[w++] = b;
            }
        mBehaviours.resize(w);
        mBehaviourHoles = 0;
    }
}

void Engine::SetApplicationPaused(bool inPaused)
{
    if (mAppPaused == inPaused)
        return;
    mAppPaused = inPaused;
    std::vector<Behaviour*> snapshot;
    for (Behaviour* b : mBehaviours)
        if (b)
            snapshot.push_back(b);
    for (Behaviour* b : snapshot)
        if (b->IsActiveAndEnabled())
            b->OnApplicationPause(inPaused);
}

} // namespace eng
