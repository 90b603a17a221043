// Frame overhead of the engine core: 2,000 active objects with a trivial Update and 200 timed
// sequences awaiting the next frame in a loop. Steady frames must not touch the heap; a global
// operator new counts allocations and reports them per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"

#include "AllocationCounter.h"

namespace {

class Spinner : public hw::ComponentT<Spinner> {
  public:
    void Update() override { angle += 1.0f; }
    float angle = 0;
};

class Ticker : public hw::ComponentT<Ticker> {
  public:
    void Start() override { StartSequence(Tick()); }
    hw::Sequence Tick() {
        for (;;) {
            ++ticks;
            co_await hw::NextFrame{};
        }
    }
    int ticks = 0;
};

void BM_CoreFrame(benchmark::State& state) {
    hw::Engine engine;
    engine.clock().SetFixedStep(true);
    for (int i = 0; i < 2000; ++i) engine.CreateGameObject("obj").AddComponent<Spinner>();
    for (int i = 0; i < 200; ++i) engine.CreateGameObject("seq").AddComponent<Ticker>();
    for (int i = 0; i < 10; ++i) engine.Step(0);  // past Start and first-step allocations
    uint64_t before = gAllocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(0);
        ++frames;
    }
    uint64_t allocs = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["allocs_total"] = static_cast<double>(allocs);
    state.counters["updating"] = static_cast<double>(engine.updatingCount());
    state.counters["sequences"] = static_cast<double>(engine.sequences().RunningCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
