// Frame time at 1280×720 offscreen for about 50k triangles in 300 meshes, drawn one by one or merged per material.
#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/gpu/OffscreenGpu.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

constexpr int cMeshCount = 300;
constexpr int cMaterialCount = 6;

struct Placed {
    MeshData mesh;
    glm::mat4 model;
    int material;
};

struct BenchScene {
    OffscreenGpu gpu;
    Renderer* renderer = nullptr;
    MaterialDesc materials[cMaterialCount];
    std::vector<std::pair<MeshId, Placed>> separate;
    std::vector<std::pair<MeshId, int>> merged; // one mesh per material
    CameraDesc camera;

    BenchScene()
    {
        // The offscreen driver needs no X server and draws exactly like a window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        gpu = OffscreenGpu::Open(1280, 720);
        renderer = gpu.renderer.get();
        if (renderer == nullptr)
            return;

        for (int m = 0; m < cMaterialCount; ++m) {
            materials[m].name = "Material" + std::to_string(m);
            materials[m].color = glm::vec4(0.4f + 0.1f * float(m), 0.8f - 0.1f * float(m), 0.5f, 1.0f);
        }
        // 20 × 15 low-poly spheres (168 triangles each) spread over the view.
        MeshData merge[cMaterialCount];
        for (int i = 0; i < cMeshCount; ++i) {
            Placed p;
            p.mesh = MakeSphere(0.8f, 8, 12);
            p.model
                = glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 20) * 2.0f - 19.0f, float(i / 20) * 1.6f - 11.0f, 25.0f));
            p.material = i % cMaterialCount;
            AppendMesh(merge[p.material], p.mesh, p.model);
            MeshId id = renderer->CreateMesh(p.mesh);
            separate.emplace_back(id, std::move(p));
        }
        for (int m = 0; m < cMaterialCount; ++m)
            merged.emplace_back(renderer->CreateMesh(merge[m]), m);
    }
};

BenchScene& Scene()
{
    static BenchScene scene;
    return scene;
}

void Frame(BenchScene& ioScene, bool inMerged, bool inSea)
{
    Renderer& r = *ioScene.renderer;
    r.BeginFrame();
    if (inMerged)
        for (auto& [id, material] : ioScene.merged)
            r.DrawMesh(id, 0, ioScene.materials[material], glm::mat4(1.0f));
    else
        for (auto& [id, placed] : ioScene.separate)
            r.DrawMesh(id, 0, ioScene.materials[placed.material], placed.model);
    if (inSea) {
        WaterDesc water;
        water.top = -12.0f;
        water.time = 1.0f;
        r.DrawWater(water);
    }
    r.RenderScene(ioScene.camera, LightDesc{}, FogDesc{}, SkyDesc{});
    r.EndFrame();
    // A pbuffer swap does not wait for the GPU, so the frame is only done after glFinish.
    r.Finish();
}

void RunFrames(benchmark::State& ioState, bool inMerged, bool inSea)
{
    BenchScene& scene = Scene();
    if (scene.renderer == nullptr) {
        ioState.SkipWithError(("no GL context: " + scene.gpu.error).c_str());
        return;
    }
    Frame(scene, inMerged, inSea); // shaders and buffers warm
    for (auto _ : ioState) {
        Frame(scene, inMerged, inSea);
        scene.gpu.window->Swap();
    }
    RenderStats stats = scene.renderer->Stats();
    ioState.counters["draws"] = double(stats.drawCalls);
    ioState.counters["tris"] = double(stats.triangles);
    ioState.counters["fps"] = benchmark::Counter(double(ioState.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame300Meshes(benchmark::State& ioState) { RunFrames(ioState, false, false); }
void BM_FrameMergedPerMaterial(benchmark::State& ioState) { RunFrames(ioState, true, false); }
void BM_Frame300MeshesWithSea(benchmark::State& ioState) { RunFrames(ioState, false, true); }
void BM_FrameMergedWithSea(benchmark::State& ioState) { RunFrames(ioState, true, true); }

BENCHMARK(BM_Frame300Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMergedPerMaterial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300MeshesWithSea)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMergedWithSea)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace eng

BENCHMARK_MAIN();
