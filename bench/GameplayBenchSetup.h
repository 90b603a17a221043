#pragma once
// The gameplay controller the gameplay benchmarks start from: the game's layer masks and one
// pooled walker template per colour (a body box on the walker layer, tagged with its colour),
// on an engine that re-points copied handle fields through the game's type registry, as the
// game's own engine does.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/gameplay/GameLayers.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Walker.h"
#include "game/startup/GameSetup.h"

/// Every type of the game, registered once for all benchmarks (it outlives their engines).
inline const hw::TypeRegistry& BenchRegistry() {
    static const hw::TypeRegistry* registry = [] {
        auto* r = new hw::TypeRegistry;
        hw::RegisterEngineTypes(*r);
        RegisterGameTypes(*r);
        return r;
    }();
    return *registry;
}

inline GamePlay* MakeBenchGamePlay(hw::Engine& engine) {
    BenchRegistry().InstallRemapHook(engine);
    auto d = std::make_shared<GameData>();
    d->walkerLM = hw::LayerMask(1u << kLayerWalker);
    d->homeLM = hw::LayerMask(1u << kLayerHouse);
    d->trapLM = hw::LayerMask(1u << kLayerTrap);
    d->platformLM = hw::LayerMask(1u << kLayerWall);
    GamePlay* gp = engine.CreateGameObject("GamePlay").AddComponent<GamePlay>();
    gp->data = d;
    for (int c = 0; c < kColorCount; ++c) {
        hw::GameObject& t = engine.CreateTemplate("walker");
        t.SetTag(std::string(ColorName(EColor(c))));
        t.SetLayer(kLayerWalker);
        t.SetActive(false);
        t.AddComponent<hw::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        Walker* w = t.AddComponent<Walker>();
        w->_color = EColor(c);
        gp->walkerPrefabs.push_back(w->handle());
    }
    return gp;
}
