// Starting a level in the shipped game scene: GamePlay::play on a level of four crowds of 15
// walkers (60 in all) with their houses and a few walls, up to the end of the level's first
// frame, when every crowd stands in its place. The first start makes the pooled walkers; later
// starts reuse them, as replays and next levels do.
//
//   BM_PlaySixtyWalkers  play(0) and one frame, repeated (pool warm); the counter firstStartUs
//                        is the first start, which fills the pool

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

std::string SixtyWalkerLevel() {
    const char* colours[] = {"blue", "green", "pink", "yellow"};
    std::string crowds, houses, children;
    for (int i = 0; i < 4; ++i) {
        const std::string c = colours[i];
        const float x = -3.9f + 2.6f * float(i);
        if (i > 0) crowds += ", ", houses += ", ";
        crowds += "\"" + c + "Crowd\"";
        houses += "\"" + c + "House\"";
        children +=
            R"({"prefab": "prefabs/start_station.json", "id": ")" + c +
            R"(Crowd", "transform": {"position": [)" + std::to_string(x) +
            R"(, -4]}, "overrides": {"StartStation/_color": ")" + c +
            R"(", "StartStation/walkerCount": 15, "StartStation/space": 0.5, "StartStation/level": "level"}},)";
        children += R"({"prefab": "prefabs/house.json", "id": ")" + c +
                    R"(House", "transform": {"position": [)" + std::to_string(x) +
                    R"(, 6]}, "overrides": {"TargetStation/_color": ")" + c +
                    R"(", "TargetStation/walkerRequire": 15}},)";
        children += R"({"prefab": "prefabs/wall.json", "transform": {"position": [)" +
                    std::to_string(x) + R"(, 1], "scale": [1.5, 0.4]}},)";
    }
    children +=
        R"({"id": "hints", "children": [{"id": "hint_blue", "components": [{"type": "Hint", "color": "blue"}], "children": [{"transform": {"position": [-3.9, -4]}}, {"transform": {"position": [-3.9, 6]}}]}]})";
    return R"({"id": "level", "name": "Sixty", "components": [{"type": "Level", "startStations": [)" +
           crowds + R"(], "targetStations": [)" + houses +
           R"(], "hints": ["hints/hint_blue/Hint"]}], "children": [)" + children + "]}";
}

void BM_PlaySixtyWalkers(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    std::optional<hw::test::ScopedTempDir> tmp;
    try {
        tmp.emplace("hw-bench-play");
    } catch (const std::exception&) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path& dir = tmp->path();
    std::ofstream(dir / "sixty.json") << SixtyWalkerLevel();

    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    o.frames = 8;
    o.rasterizeEveryFrame =
        false;  // the frame is built and drawn into the list; pixels are the GPU's
    o.dataDir = dir / "data";
    hw::Application app(o);
    GameInstallOptions install;
    install.ads = false;  // the measure is the level's; no ad overlay comes up meanwhile
    InstallGame(app, install);
    const auto fillLists = GamePlay::onCreated;
    GamePlay::onCreated = [&](GamePlay& gp) {
        fillLists(gp);
        gp.levelPrefabs = LoadLevelTemplates(app.loader(), {(dir / "sixty.json").string()});
    };
    bool measured = false;
    size_t walkers = 0;
    double firstUs = 0;
    app.SetBeforeFrame([&](hw::Application& a, int frame) {
        GamePlay* gp = GamePlay::instance();
        if (measured || gp == nullptr || frame < 3) return;
        measured = true;
        // The first start also makes the 60 pooled walkers; it is timed once on its own.
        const auto t0 = std::chrono::steady_clock::now();
        gp->play(0);
        a.engine().Step(kStep);
        firstUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                      .count();
        for (auto _ : state) {
            gp->play(0);
            a.engine().Step(kStep);
        }
        walkers = gp->walkersPool.size();
    });
    app.Run();
    GamePlay::onCreated = nullptr;
    Services::Reset();
    if (!measured) state.SkipWithError("the game scene never came up");
    state.counters["walkers"] = double(walkers);
    state.counters["firstStartUs"] = firstUs;
}
BENCHMARK(BM_PlaySixtyWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
