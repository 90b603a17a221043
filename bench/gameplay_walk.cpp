// One frame of the walk: 4 lines carrying the crowds (30, 120 or 480 walkers in all, every one
// already on its line) among 40 wall and trap colliders beside the lines. A frame covers the
// walk sequences (arc-length look-ups, queue) and every walker's probes (two box overlaps, a
// circle cast and an all-hits circle cast), plus the physics re-sync of the moved bodies.
// The cost should grow linearly with the number of walkers.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameplayBenchSetup.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/GameLayers.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kLines = 4;
constexpr float kLineLength = 260;

struct World {
    explicit World(int totalWalkers) {
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kStep);
        gp = MakeBenchGamePlay(engine);

        hw::GameObject& lt = engine.CreateTemplate("level");
        Level* levelT = lt.AddComponent<Level>();
        for (int i = 0; i < kLines; ++i) {
            float x = -45.0f + 30.0f * float(i);
            hw::GameObject& s = engine.CreateGameObject("start", &lt.transform());
            s.transform().SetLocalPosition({x, 0, 0});
            StartStation* st = s.AddComponent<StartStation>();
            st->_color = EColor(i);
            // 30 in all: 8, 8, 7, 7.
            const int perLine = totalWalkers / kLines + (i < totalWalkers % kLines ? 1 : 0);
            st->walkerCount = perLine;
            st->level = levelT->handle();
            levelT->startStations.push_back(st->handle());
            hw::GameObject& h = engine.CreateGameObject("house", &lt.transform());
            h.transform().SetLocalPosition({x, kLineLength + 1.5f, 0});
            h.SetLayer(kLayerHouse);
            h.AddComponent<hw::BoxCollider2D>()->SetSize({1, 1});
            TargetStation* ts = h.AddComponent<TargetStation>();
            ts->_color = EColor(i);
            ts->walkerRequire = perLine;
            levelT->targetStations.push_back(ts->handle());
        }
        level = engine.Instantiate(*levelT, &gp->transform());
        gp->playingLevel = level->handle();
        engine.Step(kStep);

        // 40 walls and traps beside the lines, where the walkers pass them.
        for (int i = 0; i < 40; ++i) {
            int line = i % kLines;
            float x = -45.0f + 30.0f * float(line) + ((i / kLines) % 2 == 0 ? 1.3f : -1.3f);
            hw::GameObject& o = engine.CreateGameObject("obstacle");
            o.SetLayer(i % 2 == 0 ? kLayerWall : kLayerTrap);
            o.transform().SetLocalPosition({x, 20.0f + 2.0f * float(i), 0});
            o.AddComponent<hw::BoxCollider2D>()->SetSize({0.5f, 1.5f});
        }

        for (int i = 0; i < kLines; ++i) {
            StartStation* st = level->startStations[size_t(i)].Get();
            hw::GameObject& go = engine.CreateGameObject("line");
            go.AddComponent<hw::LineRenderer>();
            LinePath* line = go.AddComponent<LinePath>();
            line->SetStartStation(*st);
            std::vector<hw::Vec3> pts;
            float x = st->transform().position().x;
            // Points every 0.2 as a stroke lays them, with a slight wave so segments vary.
            for (float y = 0.3f; y < kLineLength + 1.5f; y += 0.2f)
                pts.push_back({x + 0.3f * std::sin(y * 0.3f), y, 0});
            line->SetPositions(pts, {x, kLineLength + 1.5f, 0});
            line->DrawEnd();
            line->targetStation = level->targetStations[size_t(i)];
            st->SetPath(*line);
            lines.push_back(line);
        }
        level->CheckAndGo();
        // Until the last walker of every crowd stands on its line.
        while (!AllOnLine()) engine.Step(kStep);
    }

    bool AllOnLine() const {
        for (LinePath* l : lines) {
            if (l->walkers->empty()) return false;
            if (l->headDist - l->walkers->back()->offset2Head < 0) return false;
        }
        return true;
    }
    bool NearEnd() const {
        for (LinePath* l : lines)
            if (l->walkers->size() < l->startStation->walkers->size() ||
                l->headDist > l->length - 2)
                return true;
        return false;
    }
    size_t Walking() const {
        size_t n = 0;
        for (LinePath* l : lines) n += l->walkers->size();
        return n;
    }

    hw::Engine engine;
    hw::PhysicsSystem physics{engine};
    GamePlay* gp = nullptr;
    Level* level = nullptr;
    std::vector<LinePath*> lines;
};

void BM_WalkFrame(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    auto world = std::make_unique<World>(total);
    size_t walking = world->Walking();
    for (auto _ : state) {
        if (world->NearEnd()) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<World>(total);
            state.ResumeTiming();
        }
        world->engine.Step(kStep);
    }
    state.counters["walkers"] = double(walking);
    state.SetComplexityN(total);
}
BENCHMARK(BM_WalkFrame)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
BENCHMARK_MAIN();
