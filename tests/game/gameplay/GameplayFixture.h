#pragma once
// A small world for the gameplay model: an engine on a fixed 1/60 s step with physics, a
// GamePlay controller with configuration, walker templates per colour (tag = colour name,
// 0.5 x 0.5 body), a hit-effect pool and particle pools, and builders for fixture levels
// (stations, houses, traps) and for lines handed straight to stations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/gameplay/EffectSkeleton.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/toolkit/JellyEffect.h"

namespace gameplay_test {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr int kWallLayer = 8, kWalkerLayer = 9, kHouseLayer = 10, kTrapLayer = 11;

struct StationSetup {
    EColor color = EColor::blue;
    int count = 1;
    hw::Vec2 pos;
};
struct HouseSetup {
    EColor color = EColor::blue;
    int require = 1;
    hw::Vec2 pos;
    bool locked = false;
    hw::Vec2 size{1, 1};
};

struct GameplayFixture : ::testing::Test {
    GameplayFixture() {
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kStep);
        auto d = std::make_shared<GameData>();
        d->walkerLM = hw::LayerMask(1u << kWalkerLayer);
        d->homeLM = hw::LayerMask(1u << kHouseLayer);
        d->trapLM = hw::LayerMask(1u << kTrapLayer);
        d->platformLM = hw::LayerMask(1u << kWallLayer);
        data = d;

        hw::GameObject& root = engine.CreateGameObject("GamePlay");
        gp = root.AddComponent<GamePlay>();
        gp->data = data;
        for (int c = 0; c < kColorCount; ++c)
            gp->walkerPrefabs.push_back(MakeWalkerTemplate(EColor(c)));

        hw::GameObject& fxTmpl = engine.CreateTemplate("hit");
        fxTmpl.AddComponent<EffectSkeleton>();
        hw::GameObject& hitRoot = engine.CreateGameObject("hitPool", &root.transform());
        HitPool* hp = hitRoot.AddComponent<HitPool>();
        hp->entityTemplate = fxTmpl.GetComponent<EffectSkeleton>()->handle();
        gp->hitPool = hp->handle();

        hw::GameObject& psTmpl = engine.CreateTemplate("ps");
        psTmpl.AddComponent<hw::ParticleEffect>();
        gp->homePSPool = MakeParticlePool("homePS", psTmpl, root);
        gp->superManPSPool = MakeParticlePool("superManPS", psTmpl, root);
        engine.Step(kStep);
    }

    hw::Handle<ParticlePool> MakeParticlePool(const char* name, hw::GameObject& tmpl,
                                              hw::GameObject& parent) {
        hw::GameObject& go = engine.CreateGameObject(name, &parent.transform());
        ParticlePool* p = go.AddComponent<ParticlePool>();
        p->entityTemplate = tmpl.GetComponent<hw::ParticleEffect>()->handle();
        return p->handle();
    }

    hw::Handle<Walker> MakeWalkerTemplate(EColor c) {
        hw::GameObject& go = engine.CreateTemplate(std::string(ColorName(c)) + " walker");
        go.SetTag(std::string(ColorName(c)));
        go.SetLayer(kWalkerLayer);
        go.SetActive(false);
        go.AddComponent<hw::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        Walker* w = go.AddComponent<Walker>();
        w->_color = c;
        hw::GameObject& center = engine.CreateGameObject("center", &go.transform());
        w->centerTrfm = hw::Handle<hw::Transform>(&center.transform());
        return w->handle();
    }

    /// A walker placed at `p` with scale 1, outside any level.
    Walker* Spawn(EColor c, hw::Vec2 p, float scale = 1) {
        Walker* w = gp->GetWalker(c);
        w->SetData(scale, p);
        return w;
    }

    /// Builds a level template with these stations and houses and plays a copy of it.
    Level* PlayLevel(const std::vector<StationSetup>& stations,
                     const std::vector<HouseSetup>& houses, int authoredWidth = 0) {
        hw::GameObject& root = engine.CreateTemplate("level");
        Level* lt = root.AddComponent<Level>();
        lt->totalWidth = authoredWidth;
        for (const StationSetup& s : stations) {
            hw::GameObject& go = engine.CreateGameObject("start", &root.transform());
            go.transform().SetLocalPosition({s.pos, 0});
            StartStation* st = go.AddComponent<StartStation>();
            st->_color = s.color;
            st->walkerCount = s.count;
            st->level = lt->handle();
            lt->startStations.push_back(st->handle());
        }
        for (const HouseSetup& h : houses) {
            hw::GameObject& go = engine.CreateGameObject("house", &root.transform());
            go.transform().SetLocalPosition({h.pos, 0});
            go.SetLayer(kHouseLayer);
            go.AddComponent<hw::BoxCollider2D>()->SetSize(h.size);
            go.AddComponent<JellyEffect>();
            hw::GameObject& text = engine.CreateGameObject("text", &go.transform());
            TargetStation* t = go.AddComponent<TargetStation>();
            t->_color = h.color;
            t->walkerRequire = h.require;
            t->_locked = h.locked;
            t->houseText = text.AddComponent<hw::TextMesh>()->handle();
            t->houseSR = go.AddComponent<hw::SpriteRenderer>()->handle();
            lt->targetStations.push_back(t->handle());
        }
        Level* level = engine.Instantiate(*lt, &gp->transform());
        gp->playingLevel = level->handle();
        engine.Step(kStep);  // the stations place their crowds on their first frame
        return level;
    }

    /// A line from `from` to `to` with points every 0.1, measured and handed to the station.
    LinePath* GiveLine(StartStation& station, TargetStation& house, hw::Vec2 from, hw::Vec2 to) {
        hw::GameObject& go = engine.CreateGameObject("line");
        go.AddComponent<hw::LineRenderer>();
        LinePath* line = go.AddComponent<LinePath>();
        line->SetStartStation(station);
        std::vector<hw::Vec3> pts;
        float len = hw::Vec2::Distance(from, to);
        int n = static_cast<int>(len / 0.1f);
        for (int i = 0; i < n; ++i)
            pts.push_back({hw::Vec2::Lerp(from, to, float(i) / float(n)), 0});
        line->SetPositions(pts, {to, 0});
        line->DrawEnd();
        line->targetStation = house.handle();
        station.SetPath(*line);
        return line;
    }

    hw::GameObject& Trap(hw::Vec2 pos, hw::Vec2 size) {
        hw::GameObject& go = engine.CreateGameObject("trap");
        go.SetLayer(kTrapLayer);
        go.transform().SetLocalPosition({pos, 0});
        go.AddComponent<hw::BoxCollider2D>()->SetSize(size);
        return go;
    }

    StartStation& Station(Level& l, int i) { return *l.startStations[size_t(i)].Get(); }
    TargetStation& House(Level& l, int i) { return *l.targetStations[size_t(i)].Get(); }

    /// Steps until `done` holds or `maxFrames` ran; the number of frames stepped.
    template <class F>
    int StepUntil(F done, int maxFrames = 2000) {
        int n = 0;
        while (!done() && n < maxFrames) {
            engine.Step(kStep);
            ++n;
        }
        return n;
    }

    hw::Engine engine;
    hw::PhysicsSystem physics{engine};
    std::shared_ptr<const GameData> data;
    GamePlay* gp = nullptr;
};

inline hw::Vec2 Pos2(const hw::Component& c) {
    hw::Vec3 p = c.transform().position();
    return {p.x, p.y};
}

}  // namespace gameplay_test
