// Frame cost of the real "Level1" at 1280×720 offscreen: its scenery merged by the mesh combiner (in regions,
// as the level does), merged into one region per material (what the combiner did before it kept regions),
// and with the combiner switched off before the scene starts; the first and last also with the renderer's
// batching off (one draw per queued item); and the radar's mini-map camera as the level has it (a small picture
// without the sea), switched off, with the sea, and at full detail (the sea, small things, a picture four times as
// large). Draw calls, mesh items drawn and triangles are
// reported beside the times. Compare them side by side in one run, interleaved, for example:
//   bench_level1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// The renderer's own threads do most of the drawing, so the real time is the frame; the main thread's CPU time
// is the part that grows with draw calls and triangles.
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
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gpu/OffscreenGpu.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiPresenter.h"
#include "platform/tween/Tweener.h"
#include "scenery/CombineChildren.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

eng::OffscreenGpu& SharedGpu()
{
    static eng::OffscreenGpu sGpu = eng::OffscreenGpu::Open(1280, 720);
    return sGpu;
}

// The services the game's level reaches, set up as the app does (no sound, no ads, a store in memory).
struct Level {
    eng::MemoryStore store;
    std::unique_ptr<eng::Ads> ads = eng::CreateAds("none", [](const std::string&) {});
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Tweener> tweener;
    std::unique_ptr<eng::PhysicsSystem> physics;
    std::unique_ptr<eng::InputSystem> input;
    std::unique_ptr<eng::RenderSystem> render;
    eng::UiPresenter ui;

    explicit Level(eng::OffscreenGpu& ioGpu)
    {
        eng::EngineSettings settings;
        settings.assetsRoot = BOATGAME_ASSETS;
        settings.logToStderr = false;
        engine = std::make_unique<eng::Engine>(settings);
        engine->SetStore(&store);
        AppServices::ads = ads.get();
        tweener = std::make_unique<eng::Tweener>();
        engine->AddSubsystem(tweener.get());
        physics = std::make_unique<eng::PhysicsSystem>();
        engine->AddSubsystem(physics.get());
        input = std::make_unique<eng::InputSystem>();
        engine->AddSubsystem(input.get());
        art::InstallMeshResolver();
        render = std::make_unique<eng::RenderSystem>(*engine);
        render->SetRenderer(ioGpu.renderer.get());
        render->SetUiSource([this](eng::UiDrawList& outList) { ui.Collect(*engine, outList); });
        art::RegisterSprites(*render);
        engine->AddSubsystem(render.get());
        glm::ivec2 size = ioGpu.window->DrawableSize();
        engine->SetScreenSize(size.x, size.y);
        GlobalVariables::ResetToDefaults();
        GlobalVariables::iCurrentLevel = 1;
    }
    ~Level()
    {
        render->SetRenderer(nullptr);
        engine->RemoveSubsystem(render.get());
        engine->DestroySceneObjects();
        engine.reset();
        AppServices::ads = nullptr;
    }
};

enum class Combine { Regions, Whole, Off };
enum class MiniMap { AsLevel, Off, WithSea, Full };

void Level1Frame(benchmark::State& ioState, Combine inCombine, bool inBatching = true, MiniMap inMiniMap = MiniMap::AsLevel)
{
    eng::OffscreenGpu& gpu = SharedGpu();
    if (!gpu.renderer) {
        ioState.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    Level level(gpu);
    gpu.renderer->SetBatching(inBatching);
    if (!level.engine->GetScenes().LoadSceneNow("Level1")) {
        ioState.SkipWithError("Level1 does not load (see the engine log)");
        return;
    }
    // Every combiner of the level (the scenery and the four coasts); switched off before the scene's first
    // frame, they never start.
    const std::vector<CombineChildren*> combiners = eng::FindObjectsOfType<CombineChildren>();
    if (combiners.empty()) {
        ioState.SkipWithError("Level1 has no mesh combiner");
        return;
    }
    for (CombineChildren* c : combiners) {
        if (inCombine == Combine::Off)
            c->SetEnabled(false);
        if (inCombine == Combine::Whole)
            c->cellSize = 0.0f;
    }

    for (eng::Camera* camera : eng::FindObjectsOfType<eng::Camera>()) {
        if (camera->targetTexture.empty())
            continue;
        if (inMiniMap == MiniMap::Off)
            camera->SetEnabled(false);
        if (inMiniMap == MiniMap::WithSea)
            camera->cullingMask = -1;
        if (inMiniMap == MiniMap::Full) {
            camera->cullingMask = -1;
            camera->targetSize = 512;
            camera->minPixelRadius = 0.0f;
        }
    }

    // The first frame starts the level (and combines); then a few more for uploads and shader warm-up.
    auto t0 = std::chrono::steady_clock::now();
    level.engine->Frame(1.0 / 60.0);
    gpu.renderer->Finish();
    const double firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; i < 10; ++i)
        level.engine->Frame(1.0 / 60.0);
    gpu.renderer->Finish();

    for (auto _ : ioState) {
        level.engine->Frame(1.0 / 60.0);
        gpu.renderer->Finish(); // the offscreen swap does not wait for the GPU
    }
    const eng::RenderStats& stats = level.render->LastStats();
    ioState.counters["draws"] = stats.drawCalls;
    ioState.counters["meshDraws"] = stats.meshDraws;
    ioState.counters["instances"] = stats.instances;
    ioState.counters["tris"] = double(stats.triangles);
    ioState.counters["firstFrameMs"] = firstFrameMs;
}

void BM_Level1Frame(benchmark::State& ioState, Combine inCombine) { Level1Frame(ioState, inCombine); }
void BM_Level1FrameUnbatched(benchmark::State& ioState, Combine inCombine) { Level1Frame(ioState, inCombine, false); }
void BM_Level1MiniMap(benchmark::State& ioState, MiniMap inMiniMap) { Level1Frame(ioState, Combine::Regions, true, inMiniMap); }

BENCHMARK_CAPTURE(BM_Level1Frame, combined, Combine::Regions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1Frame, combined_whole, Combine::Whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1Frame, separate, Combine::Off)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same frames with each queued item drawn on its own (the renderer's batching off).
BENCHMARK_CAPTURE(BM_Level1FrameUnbatched, combined, Combine::Regions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1FrameUnbatched, separate, Combine::Off)->Unit(benchmark::kMillisecond)->UseRealTime();
// The radar's mini-map: as the level has it, off, and at full detail.
BENCHMARK_CAPTURE(BM_Level1MiniMap, as_level, MiniMap::AsLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1MiniMap, off, MiniMap::Off)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1MiniMap, with_sea, MiniMap::WithSea)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level1MiniMap, full, MiniMap::Full)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
