// Costs of the engine core: one frame over many idle behaviours, scheduling delayed calls and running
// them when due. Heap allocations per iteration are counted too (a frame of idle objects should need none).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// ---- allocation counting (replaces the global operators for the whole process) ----

static std::atomic<uint64_t> sAllocations{0};

void* operator new(std::size_t inSize)
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(inSize ? inSize : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* inPtr) noexcept { std::free(inPtr); }
void operator delete(void* inPtr, std::size_t) noexcept { std::free(inPtr); }

namespace {

class Idle : public eng::Behaviour {
public:
    void Update() override { }
};

class Target : public eng::Behaviour {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

} // namespace

ENG_REFLECT(Idle, eng::Behaviour) { }
ENG_REFLECT(Target, eng::Behaviour) { r.Method("Tick", &Target::Tick); }

namespace {

eng::EngineSettings QuietSettings()
{
    eng::EngineSettings s;
    s.logToStderr = false;
    return s;
}

void CountAllocations(benchmark::State& ioState, uint64_t inBefore)
{
    ioState.counters["allocs/iter"]
        = benchmark::Counter(double(sAllocations.load() - inBefore), benchmark::Counter::kAvgIterations);
}

// (1) One frame at 60 fps over N objects, each with one behaviour whose Update does nothing.
void BM_FrameIdleBehaviours(benchmark::State& ioState)
{
    eng::Engine engine(QuietSettings());
    const int count = int(ioState.range(0));
    for (int i = 0; i < count; ++i)
        eng::GameObject::Create("Idle")->AddComponent<Idle>();
    engine.Frame(1.0 / 60.0); // starts
    uint64_t before = sAllocations.load();
    for (auto _ : ioState)
        engine.Frame(1.0 / 60.0);
    CountAllocations(ioState, before);
    ioState.SetItemsProcessed(ioState.iterations() * count);
}
BENCHMARK(BM_FrameIdleBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same objects called straight through a vector: the floor the frame loop is measured against.
void BM_BaselineVirtualUpdates(benchmark::State& ioState)
{
    eng::Engine engine(QuietSettings());
    const int count = int(ioState.range(0));
    std::vector<eng::Behaviour*> behaviours;
    for (int i = 0; i < count; ++i)
        behaviours.push_back(eng::GameObject::Create("Idle")->AddComponent<Idle>());
    for (auto _ : ioState) {
        // Update and LateUpdate, as a frame calls both.
        for (eng::Behaviour* b : behaviours)
            if (b->IsActiveAndEnabled())
                b->Update();
        for (eng::Behaviour* b : behaviours)
            if (b->IsActiveAndEnabled())
                b->LateUpdate();
        benchmark::ClobberMemory();
    }
    ioState.SetItemsProcessed(ioState.iterations() * count);
}
BENCHMARK(BM_BaselineVirtualUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// (2) Scheduling N delayed calls on one behaviour.
void BM_ScheduleInvokes(benchmark::State& ioState)
{
    eng::Engine engine(QuietSettings());
    Target* target = eng::GameObject::Create("Target")->AddComponent<Target>();
    const int count = int(ioState.range(0));
    uint64_t allocations = 0;
    for (auto _ : ioState) {
        uint64_t before = sAllocations.load();
        for (int i = 0; i < count; ++i)
            target->Invoke("Tick", 1.0 + 0.001 * i);
        allocations += sAllocations.load() - before;
        ioState.PauseTiming();
        engine.GetScheduler().Clear();
        ioState.ResumeTiming();
    }
    ioState.counters["allocs/iter"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    ioState.SetItemsProcessed(ioState.iterations() * count);
}
BENCHMARK(BM_ScheduleInvokes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// (3) The frame in which N delayed calls fall due and run (one behaviour in the world besides).
void BM_RunDueInvokes(benchmark::State& ioState)
{
    eng::Engine engine(QuietSettings());
    Target* target = eng::GameObject::Create("Target")->AddComponent<Target>();
    const int count = int(ioState.range(0));
    engine.Frame(1.0 / 60.0);
    for (auto _ : ioState) {
        ioState.PauseTiming();
        for (int i = 0; i < count; ++i)
            target->Invoke("Tick", 0.0);
        ioState.ResumeTiming();
        engine.Frame(1.0 / 60.0);
    }
    if (engine.GetScheduler().PendingCalls() != 0)
        ioState.SkipWithError("calls were left pending");
    ioState.SetItemsProcessed(ioState.iterations() * count);
}
BENCHMARK(BM_RunDueInvokes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An empty frame with one behaviour: what (3) costs without calls.
void BM_FrameOneBehaviour(benchmark::State& ioState)
{
    eng::Engine engine(QuietSettings());
    eng::GameObject::Create("Target")->AddComponent<Target>();
    engine.Frame(1.0 / 60.0);
    uint64_t before = sAllocations.load();
    for (auto _ : ioState)
        engine.Frame(1.0 / 60.0);
    CountAllocations(ioState, before);
}
BENCHMARK(BM_FrameOneBehaviour)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
