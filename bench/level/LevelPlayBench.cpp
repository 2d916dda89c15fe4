// Every level in play (each LevelN of the assets), three seconds in with the throttle half ahead: the boat
// under way, the sharks swimming, the display up. One fixed step (physics and the behaviours' fixed updates
// with their contact events), one whole frame without drawing (as headless runs and the autopilot's tests play
// it), and one drawn frame at 1280x720 offscreen. Run with --benchmark_enable_random_interleaving=true to
// compare them side by side; --benchmark_filter=Level3/ for one level.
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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

eng::OffscreenGpu& Gpu()
{
    static eng::OffscreenGpu sGpu = eng::OffscreenGpu::Open(1280, 720);
    return sGpu;
}

// The level with the services the app gives it; drawn when a GPU is passed.
class Play {
public:
    Play(int inLevel, eng::OffscreenGpu* inGpu)
        : mLevel(inLevel)
    {
        GlobalVariables::ResetToDefaults();
        GlobalVariables::iCurrentLevel = inLevel;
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
        if (!mEngine->GetScenes().LoadSceneNow("Level" + std::to_string(mLevel)))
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
    int mLevel;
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
template <class F> void Undrawn(benchmark::State& ioState, int inLevel, F&& inStep)
{
    Play play(inLevel, nullptr);
    if (!play.UnderWay()) {
        ioState.SkipWithError("the level does not load");
        return;
    }
    for (auto _ : ioState)
        inStep(play.Engine());
    ioState.counters["sharks"] = play.Sharks();
}

void FixedStep(benchmark::State& ioState, int inLevel)
{
    Undrawn(ioState, inLevel, [](eng::Engine& ioEngine) { ioEngine.RunFixedStep(); });
}
void FrameUndrawn(benchmark::State& ioState, int inLevel)
{
    Undrawn(ioState, inLevel, [](eng::Engine& ioEngine) { ioEngine.Frame(1.0 / 60.0); });
}

void FrameDrawn(benchmark::State& ioState, int inLevel)
{
    eng::OffscreenGpu& gpu = Gpu();
    if (!gpu.renderer) {
        ioState.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    Play play(inLevel, &gpu);
    if (!play.UnderWay()) {
        ioState.SkipWithError("the level does not load");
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

// The levels the assets hold, in order: Level1, Level2, ...
std::vector<int> Levels()
{
    std::vector<int> levels;
    for (int n = 1; n <= 99; ++n)
        if (std::filesystem::exists(std::filesystem::path(BOATGAME_ASSETS) / "scenes" / ("Level" + std::to_string(n) + ".json")))
            levels.push_back(n);
    return levels;
}

} // namespace

int main(int argc, char** argv)
{
    for (int n : Levels()) {
        const std::string level = "Level" + std::to_string(n);
        benchmark::RegisterBenchmark((level + "/FixedStep").c_str(), FixedStep, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((level + "/FrameUndrawn").c_str(), FrameUndrawn, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((level + "/FrameDrawn").c_str(), FrameDrawn, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
