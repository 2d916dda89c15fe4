// Frame cost at 1280×720 offscreen of a scene of boxes and spheres in a few materials, the sea and a UI of
// images and texts, drawn through the render subsystem; and the same frames with no renderer (headless).
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SeaRenderer.h"
#include "platform/render/gpu/OffscreenGpu.h"
#include "platform/render/gpu/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPresenter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

eng::OffscreenGpu& SharedGpu()
{
    static eng::OffscreenGpu sGpu = eng::OffscreenGpu::Open(1280, 720);
    return sGpu;
}

void BuildScene(int inObjects)
{
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->localPosition = {0, 8, -30};
    cam->transform()->SetLocalEulerAngles({12, 0, 0});
    cam->AddComponent<eng::Camera>();
    eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
    eng::GameObject::Create("Sea")->AddComponent<eng::SeaRenderer>();
    const char* meshes[] = {"box", "sphere", "cylinder"};
    for (int i = 0; i < inObjects; ++i) {
        eng::GameObject* o = eng::GameObject::Create("Prop" + std::to_string(i));
        o->transform()->localPosition = {float(i % 20) * 3.0f - 30.0f, 1.0f, float(i / 20) * 3.0f};
        o->AddComponent<eng::MeshFilter>()->SetMeshName(meshes[i % 3]);
        eng::MaterialDesc m;
        m.name = "Material" + std::to_string(i % 6);
        m.color = {0.2f + 0.1f * float(i % 6), 0.5f, 0.4f, 1.0f};
        o->AddComponent<eng::MeshRenderer>()->sharedMaterials = {m};
    }
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    for (int i = 0; i < 20; ++i) {
        eng::GameObject* e = eng::GameObject::Create("Ui" + std::to_string(i), canvas->transform());
        auto* rt = e->AddComponent<eng::RectTransform>();
        rt->sizeDelta = {120, 40};
        rt->anchoredPosition = {float(i % 5) * 130.0f - 260.0f, float(i / 5) * 50.0f + 150.0f};
        e->AddComponent<eng::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
        e->AddComponent<eng::Text>()->text = "Label " + std::to_string(i);
    }
}

void SceneFrame(benchmark::State& ioState, bool inDraw)
{
    eng::OffscreenGpu& gpu = SharedGpu();
    if (inDraw && !gpu.renderer) {
        ioState.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    eng::EngineSettings settings;
    settings.logToStderr = false;
    eng::Engine engine(settings);
    eng::RenderSystem render(engine);
    eng::UiPresenter ui;
    render.SetUiSource([&](eng::UiDrawList& outList) { ui.Collect(engine, outList); });
    engine.AddSubsystem(&render);
    if (inDraw)
        render.SetRenderer(gpu.renderer.get());
    BuildScene(int(ioState.range(0)));
    engine.Frame(1.0 / 60.0); // uploads and shader warm-up
    for (auto _ : ioState) {
        engine.Frame(1.0 / 60.0);
        if (inDraw)
            gpu.renderer->Finish(); // the offscreen swap does not wait for the GPU
    }
    ioState.counters["draws"] = render.LastStats().drawCalls;
    ioState.counters["tris"] = double(render.LastStats().triangles);
    ioState.counters["meshDraws"] = render.LastStats().meshDraws;
    render.SetRenderer(nullptr);
    engine.RemoveSubsystem(&render);
}

void BM_SceneFrameDrawn(benchmark::State& ioState) { SceneFrame(ioState, true); }
void BM_SceneFrameHeadless(benchmark::State& ioState) { SceneFrame(ioState, false); }

BENCHMARK(BM_SceneFrameDrawn)->Arg(100)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameHeadless)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
