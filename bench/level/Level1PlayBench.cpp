// Level1 in play, three seconds in with the throttle half ahead: the boat under way, the sharks swimming,
// the display up. One fixed step (physics and the behaviours' fixed updates with their contact events), one
// whole frame without drawing (as headless runs and the autopilot's tests play it), and one drawn frame at
// 1280x720 offscreen. Run with --benchmark_enable_random_interleaving=true to compare them side by side.
#include "art/MeshResolver.h"
#include "art/Sprites.h"
#include "core/AppServices.h"
#include "core/GlobalVariables.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gpu/OffscreenGpu.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiPresenter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

eng::OffscreenGpu& Gpu()
{
    static eng::OffscreenGpu sGpu = eng::OffscreenGpu::Open(1280, 720);
    return sGpu;
}

// The level with the services the app gives it; drawn when a GPU is passed.
class Play {
public:
    explicit Play(eng::OffscreenGpu* inGpu)
    {
        GlobalVariables::ResetToDefaults();
        GlobalVariables::iCurrentLevel = 1;
        eng::EngineSettings settings;
        settings.assetsRoot = BOATGAME_ASSETS;
        settings.logToStderr = false;
        mEngine = std::make_unique<eng::Engine>(settings);
        mEngine->SetStore(&mStore);
        AppServices::ads = mAds.get();
        mEngine->AddSubsystem(&mTweener);
        mEngine->AddSubsystem(&mPhysics);
        mEngine->AddSubsystem(&mInput);
        art::InstallMeshResolver();
        if (inGpu) {
            mRender = std::make_unique<eng::RenderSystem>(*mEngine);
            mRender->SetRenderer(inGpu->renderer.get());
            mRender->SetUiSource([this](eng::UiDrawList& outList) { mUi.Collect(*mEngine, outList); });
            art::RegisterSprites(*mRender);
            mEngine->AddSubsystem(mRender.get());
            const glm::ivec2 size = inGpu->window->DrawableSize();
            mEngine->SetScreenSize(size.x, size.y);
        }
    }
    ~Play()
    {
        if (mRender) {
            mRender->SetRenderer(nullptr);
            mEngine->RemoveSubsystem(mRender.get());
        }
        mEngine->DestroySceneObjects();
        mEngine.reset();
        AppServices::ads = nullptr;
    }
    // Loads the level and plays three seconds of it; false if it does not load.
    bool UnderWay()
    {
        if (!mEngine->GetScenes().LoadSceneNow("Level1"))
            return false;
        mInput.SetAxisOverride(eng::Axis::Vertical, 0.5f);
        for (int i = 0; i < 180; ++i)
            mEngine->Frame(1.0 / 60.0);
        return true;
    }
    eng::Engine& Engine() { return *mEngine; }
    const eng::RenderSystem* Render() const { return mRender.get(); }
    int Sharks() const { return int(eng::GameObject::FindGameObjectsWithTag("shark").size()); }

private:
    eng::MemoryStore mStore;
    std::unique_ptr<eng::Ads> mAds = eng::CreateAds("none", [](const std::string&) {});
    eng::Tweener mTweener;
    eng::PhysicsSystem mPhysics;
    eng::InputSystem mInput;
    std::unique_ptr<eng::Engine> mEngine;
    std::unique_ptr<eng::RenderSystem> mRender;
    eng::UiPresenter mUi;
};

// The level under way, undrawn, timing inStep.
template <class F> void Undrawn(benchmark::State& ioState, F&& inStep)
{
    Play play(nullptr);
    if (!play.UnderWay()) {
        ioState.SkipWithError("Level1 does not load");
        return;
    }
    for (auto _ : ioState)
        inStep(play.Engine());
    ioState.counters["sharks"] = play.Sharks();
}

void BM_Level1FixedStep(benchmark::State& ioState)
{
    Undrawn(ioState, [](eng::Engine& ioEngine) { ioEngine.RunFixedStep(); });
}
void BM_Level1FrameUndrawn(benchmark::State& ioState)
{
    Undrawn(ioState, [](eng::Engine& ioEngine) { ioEngine.Frame(1.0 / 60.0); });
}

void BM_Level1FrameDrawn(benchmark::State& ioState)
{
    eng::OffscreenGpu& gpu = Gpu();
    if (!gpu.renderer) {
        ioState.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    Play play(&gpu);
    if (!play.UnderWay()) {
        ioState.SkipWithError("Level1 does not load");
        return;
    }
    gpu.renderer->Finish();
    for (auto _ : ioState) {
        play.Engine().Frame(1.0 / 60.0);
        gpu.renderer->Finish(); // the offscreen swap does not wait for the GPU
    }
    const eng::RenderStats& stats = play.Render()->LastStats();
    ioState.counters["draws"] = stats.drawCalls;
    ioState.counters["tris"] = double(stats.triangles);
    ioState.counters["sharks"] = play.Sharks();
}

BENCHMARK(BM_Level1FixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1FrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level1FrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
