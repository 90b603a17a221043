// Physics costs per frame of a busy level: a batch of mixed queries, and the trigger pass
// with many moving colliders. Allocations are counted with a global operator new, and must
// be zero once the buffers have warmed up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"

#include "AllocationCounter.h"

namespace {

using namespace hw;

// These are layer numbers, not masks: a query shifts one into a bit, so kWall (8) becomes the mask
// 256.
constexpr int kWall = 8, kTrap = 9, kWalker = 10, kItem = 11;

// Fixed sequence so every run measures the same level.
struct Lcg {
    // The whole state, so a newly built Lcg repeats the same numbers from the start.
    uint32_t s = 12345;
    float Next() {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on. The first call turns
        // 12345 into 87628868.
        s = s * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result
        // is at least 0 and below 1. For 87628868 that is 342300 / 16777216, about 0.0204.
        return (s >> 8) * (1.0f / 16777216.0f);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A portrait level 10 x 18 units: 100 walls, 50 traps, 150 walkers (300 colliders), and
// optionally 30 trigger pickups.
struct Level {
    Engine engine;
    // Built from engine, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    PhysicsSystem physics{engine};
    std::vector<Transform*> walkers;
    Lcg rng;

    explicit Level(bool pickups) {
        engine.clock().SetFixedStep(true);
        // The order of draws is part of the level: a wall takes its angle, then x and y inside
        // Add, then its size. One extra draw shifts everything placed after it. The first angle is
        // 0.0204 * 360, about 7.3 degrees.
        for (int i = 0; i < 100; ++i) {
            GameObject& go = Add("wall", kWall, rng.Range(0, 360));
            go.AddComponent<BoxCollider2D>()->SetSize({rng.Range(0.2f, 2), rng.Range(0.1f, 0.5f)});
        }
        for (int i = 0; i < 50; ++i)
            Add("trap", kTrap, 0)
                .AddComponent<CircleCollider2D>()
                ->SetRadius(rng.Range(0.1f, 0.4f));
        for (int i = 0; i < 150; ++i) {
            GameObject& go = Add("walker", kWalker, 0);
            go.AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.8f});
            walkers.push_back(&go.transform());
        }
        // Coins are drawn last, so walls, traps and walkers sit in the same places with or without
        // them.
        if (pickups)
            for (int i = 0; i < 30; ++i) {
                BoxCollider2D* c = Add("coin", kItem, 0).AddComponent<BoxCollider2D>();
                c->SetSize({0.4f, 0.4f});
                c->SetIsTrigger(true);
            }
        engine.Step(0);
    }
    GameObject& Add(const char* name, int layer, float angle) {
        GameObject& go = engine.CreateGameObject(name);
        go.SetLayer(layer);
        // A braced list is evaluated left to right, so x is drawn before y on every compiler.
        // Plain function arguments would not promise that.
        go.transform().SetLocalPosition({rng.Range(-5, 5), rng.Range(-9, 9), 0});
        go.transform().SetLocalRotationZ(angle);
        return go;
    }
};

void BM_MixedQueries1000(benchmark::State& state) {
    Level level(false);
    // Separate from level.rng, so the queries stay the same even if the level draws more or fewer
    // numbers.
    Lcg rng;
    struct Query {
        Vec2 p, dir;
        float dist, radius;
    };
    std::vector<Query> queries(1000);
    for (Query& q : queries) {
        q.p = {rng.Range(-5, 5), rng.Range(-9, 9)};
        q.dir = Vec2{rng.Range(-1, 1), rng.Range(-1, 1)};
        q.dist = rng.Range(0.05f, 1.0f);  // a frame's step or a line segment
        q.radius = rng.Range(0.05f, 0.3f);
    }
    const uint32_t walls = 1u << kWall, traps = 1u << kTrap, walkersMask = 1u << kWalker;
    std::vector<RaycastHit2D> hits;
    hits.reserve(64);
    std::vector<Collider2D*> found;
    found.reserve(64);
    uint64_t before = 0, allocs = 0;
    int iterations = 0;
    for (auto _ : state) {
        if (iterations == 1) before = gAllocations.load();  // first pass warms the buffers
        int n = 0;
        for (int i = 0; i < 1000; ++i) {
            const Query& q = queries[i];
            // Cycles through the five kinds of query, 200 of each per pass.
            switch (i % 5) {
                case 0:
                    n += bool(Physics2D::Raycast(q.p, q.dir, q.dist, walls));
                    break;
                case 1:
                    n += bool(Physics2D::CircleCast(q.p, q.radius, q.dir, q.dist, traps));
                    break;
                case 2:
                    n += Physics2D::CircleCastAll(q.p, q.radius, q.dir, q.dist, walkersMask, hits);
                    break;
                case 3:
                    n += Physics2D::OverlapCircle(q.p, q.radius, walkersMask) != nullptr;
                    break;
                case 4:
                    n += Physics2D::OverlapBox(q.p, {0.4f, 0.8f}, 0, traps) != nullptr;
                    break;
            }
        }
        benchmark::DoNotOptimize(n);
        ++iterations;
    }
    // After a single pass no starting count was taken, and the subtraction would give the total of
    // the whole process.
    allocs = iterations > 1 ? gAllocations.load() - before : 0;
    // The warm-up pass is left out of the divisor too: 11 passes are averaged over 10. The max
    // keeps a single pass from dividing by zero.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs) / std::max(1, iterations - 1));
}
BENCHMARK(BM_MixedQueries1000)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass150Moving30Triggers(benchmark::State& state) {
    Level level(true);
    PhysicsSystem& physics = level.physics;
    // Drives the direction of travel: 60 frames forward, then 60 back. A walker gets at most 1.2
    // units away in x and 0.6 in y, so the crowd keeps its density however long the run is.
    int frame = 0;
    uint64_t before = 0;
    int iterations = 0;
    for (auto _ : state) {
        if (iterations == 60) before = gAllocations.load();  // after a second of warm-up
        // Every walker takes a small step, as on a line walk.
        float step = (frame++ % 120 < 60) ? 0.02f : -0.02f;
        for (Transform* t : level.walkers) t->Translate({step, step * 0.5f, 0});
        // Calls the physics pass directly instead of engine.Step, so the rest of a frame is not
        // timed.
        physics.Run(level.engine);
        ++iterations;
    }
    // Averages only the frames after the first 60, so 1060 frames are divided by 1000. Shorter
    // runs never took a starting count and report 0.
    state.counters["allocs/iter"] = benchmark::Counter(
        iterations > 60 ? static_cast<double>(gAllocations.load() - before) / (iterations - 60)
                        : 0);
}
BENCHMARK(BM_TriggerPass150Moving30Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
