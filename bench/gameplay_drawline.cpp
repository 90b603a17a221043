// The drawing step while a long stroke is held: a crowd of 9, a serpentine stroke of about
// 2,100 points laid through the real pointer path (press, moves, resampling), 40 walls beside
// it. Per frame the held stroke costs one wall ray cast and the rebuild of the shown point
// list (the chain plus the pointer). The pointer jiggles by less than the point spacing, so
// the stroke keeps its length over any number of iterations.
//
//   BM_HeldStrokeDrawStep  the drawing step alone (DrawLine::LateUpdate)
//   BM_HeldStrokeFrame     a whole engine frame with the stroke held
//   BM_Release             the release frame: measuring, the house probe, trimming the line
//                          against crowd and house, handing it over and starting the walk

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

#include "GameplayBenchSetup.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/GameLayers.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kRows = 20;
constexpr float kRowWidth = 10, kRowGap = 0.5f, kLeft = -5, kBottom = -4;

class BenchPointer : public PointerSource {
  public:
    bool pressed = false, held = false;
    hw::Vec2 world;
    bool Pressed() const override { return pressed; }
    bool Held() const override { return held; }
    hw::Vec2 ScreenPosition() const override {
        hw::Vec3 s = hw::Camera::main()->WorldToScreenPoint({world, 0});
        return {s.x, s.y};
    }
    bool OverUI() const override { return false; }
};

struct World {
    World() {
        // The controller runs here without the app object and says so every frame; the
        // drawing does not need it.
        spdlog::set_level(spdlog::level::critical);
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kStep);
        engine.CreateGameObject("Main Camera").AddComponent<hw::Camera>()->orthographicSize = 8;
        gp = MakeBenchGamePlay(engine);

        hw::GameObject& lt = engine.CreateTemplate("level");
        levelT = lt.AddComponent<Level>();
        hw::GameObject& s = engine.CreateGameObject("start", &lt.transform());
        s.transform().SetLocalPosition({kLeft, kBottom - 2.5f, 0});
        StartStation* st = s.AddComponent<StartStation>();
        st->walkerCount = 9;
        st->level = levelT->handle();
        levelT->startStations.push_back(st->handle());
        hw::GameObject& h = engine.CreateGameObject("house", &lt.transform());
        h.transform().SetLocalPosition({End().x - 0.3f, End().y, 0});
        h.SetLayer(kLayerHouse);
        h.AddComponent<hw::BoxCollider2D>()->SetSize({1, 1});
        TargetStation* ts = h.AddComponent<TargetStation>();
        ts->walkerRequire = 9;
        levelT->targetStations.push_back(ts->handle());

        // Walls beside the serpentine, at its turns, where the wall ray passes near them.
        for (int i = 0; i < 40; ++i) {
            hw::GameObject& o = engine.CreateGameObject("wall");
            o.SetLayer(kLayerWall);
            float x = (i % 2 == 0) ? kLeft - 1.0f : kLeft + kRowWidth + 1.0f;
            o.transform().SetLocalPosition({x, kBottom + 0.25f * float(i), 0});
            o.AddComponent<hw::BoxCollider2D>()->SetSize({0.5f, 0.2f});
        }

        hw::GameObject& lineT = engine.CreateTemplate("line");
        lineT.SetActive(false);
        lineT.AddComponent<hw::LineRenderer>();
        LinePath* lp = lineT.AddComponent<LinePath>();
        hw::GameObject& go = engine.CreateGameObject("DrawLine");
        dl = go.AddComponent<DrawLine>();
        dl->linePrefab = lp->handle();
        dl->errorLine = engine.CreateGameObject("errorLine", &go.transform())
                            .AddComponent<hw::LineRenderer>()
                            ->handle();
        dl->pointer = &pointer;
        engine.Step(kStep);
    }

    static hw::Vec2 End() {
        const bool odd = (kRows - 1) % 2 == 1;
        return {odd ? kLeft : kLeft + kRowWidth, kBottom + kRowGap * float(kRows - 1)};
    }

    /// A fresh level and a held stroke over the serpentine, its chain end at the house.
    void HoldStroke() {
        if (level != nullptr) {
            dl->Clear();
            for (const auto& w : gp->walkersPool) w->gameObject().SetActive(false);
            engine.Destroy(level->gameObject());
        }
        level = engine.Instantiate(*levelT, &gp->transform());
        gp->playingLevel = level->handle();
        engine.Step(kStep);

        StartStation* st = level->startStations[0].Get();
        hw::Vec3 p = st->transform().position();
        pointer.world = {p.x, p.y};
        pointer.pressed = pointer.held = true;
        engine.Step(kStep);
        pointer.pressed = false;
        // Half a unit per frame: five points a frame, as a quick finger lays them.
        std::vector<hw::Vec2> corners{{kLeft, kBottom}};
        for (int r = 0; r < kRows; ++r) {
            float y = kBottom + kRowGap * float(r);
            bool rightwards = r % 2 == 0;
            corners.push_back({rightwards ? kLeft + kRowWidth : kLeft, y});
            if (r + 1 < kRows)
                corners.push_back({rightwards ? kLeft + kRowWidth : kLeft, y + kRowGap});
        }
        hw::Vec2 at = pointer.world;
        for (hw::Vec2 c : corners) {
            while (hw::Vec2::Distance(at, c) > 0.5f) {
                at += (c - at).Normalized() * 0.5f;
                pointer.world = at;
                engine.Step(kStep);
            }
            at = c;
            pointer.world = at;
            engine.Step(kStep);
        }
        anchor = dl->followPos;
    }

    // Moves the pointer by less than the spacing around the chain's end: no point is added.
    void Jiggle() {
        flip = !flip;
        pointer.world = anchor + hw::Vec2{flip ? 0.04f : -0.04f, 0.02f};
    }

    hw::Engine engine;
    hw::PhysicsSystem physics{engine};
    GamePlay* gp = nullptr;
    Level* levelT = nullptr;
    Level* level = nullptr;
    DrawLine* dl = nullptr;
    BenchPointer pointer;
    hw::Vec2 anchor;
    bool flip = false;
};

void BM_HeldStrokeDrawStep(benchmark::State& state) {
    World w;
    w.HoldStroke();
    for (auto _ : state) {
        w.Jiggle();
        w.dl->LateUpdate();
    }
    state.counters["points"] = double(w.dl->drawPoints.size());
}
BENCHMARK(BM_HeldStrokeDrawStep)->Unit(benchmark::kMicrosecond);

void BM_HeldStrokeFrame(benchmark::State& state) {
    World w;
    w.HoldStroke();
    for (auto _ : state) {
        w.Jiggle();
        w.engine.Step(kStep);
    }
    state.counters["points"] = double(w.dl->drawPoints.size());
}
BENCHMARK(BM_HeldStrokeFrame)->Unit(benchmark::kMicrosecond);

void BM_Release(benchmark::State& state) {
    World w;
    size_t points = 0;
    int accepted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.HoldStroke();
        points = w.dl->drawPoints.size();
        w.pointer.held = false;
        state.ResumeTiming();
        w.dl->LateUpdate();
        benchmark::DoNotOptimize(w.dl->paths.size());
        state.PauseTiming();
        accepted += w.dl->paths.size() == 1 ? 1 : 0;
        w.pointer.held = true;
        state.ResumeTiming();
    }
    state.counters["points"] = double(points);
    state.counters["accepted"] = double(accepted) / double(state.iterations());
}
BENCHMARK(BM_Release)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
