#pragma once
// A small world for the gameplay model: an engine on a fixed 1/60 s step with physics, a
// stand-in play context (what the flow controller is to the model: configuration, mode, walker
// templates per colour (tag = colour name, 0.5 x 0.5 body), a hit-effect pool and particle
// pools, the playing level), and builders for fixture levels (stations, houses, traps) and for
// lines handed straight to stations. The context counts the walks that ended (the judgements
// a controller would make).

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
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "game/audio/RegisterAudioTypes.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/EffectSkeleton.h"
#include "game/data/SkinSetAsset.h"
#include "game/gameplay/HitPool.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/toolkit/JellyEffect.h"
#include "game/toolkit/Pool.h"
#include "game/toolkit/RegisterToolkitTypes.h"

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

/// The model's view of a controller, with the controller's field names, and nothing more.
class TestPlayContext : public hw::ComponentT<TestPlayContext>, public PlayContext {
  public:
    std::shared_ptr<const GameData> data;
    std::shared_ptr<const SkinSetAsset> skinSetAsset;
    std::vector<hw::Handle<Walker>> walkerPrefabs;
    std::vector<hw::Handle<Walker>> walkersPool;
    hw::Handle<HitPool> hitPool;
    hw::Handle<ParticlePool> homePSPool;
    hw::Handle<ParticlePool> superManPSPool;
    hw::Handle<ParticlePool> takeItemPSPool;
    hw::Handle<Level> playingLevel;
    EMod currentMod = EMod::normal_mod;
    int32_t collectedCoin = 0;
    /// Walks that ended while their level played (each would be judged).
    int judgeRequests = 0;

    void SetMod(EMod mod) { currentMod = mod; }

    const GameData* gameData() const override { return data.get(); }
    EMod mode() const override { return currentMod; }
    Level* level() const override { return playingLevel.Get(); }
    SkinSetData currentSkinSetData() const override {
        return skinSetAsset != nullptr ? skinSetAsset->GetSkinSetData(0) : SkinSetData{};
    }
    std::shared_ptr<const hw::SkeletonData> GetWalkerSkeletonDA(int colorId) const override {
        return currentSkinSetData().GetWalkerSkeleton(colorId);
    }
    std::shared_ptr<const hw::SkeletonData> petSkeleton() const override { return nullptr; }
    std::string GetPetSkinName(int) const override { return {}; }
    AttachmentList GetPetAttachments(int) const override { return {}; }
    AttachmentList GetPetHomeAttachments(int) const override { return {}; }
    std::array<hw::Sprite, 2> GetHouseSprites(int colorId) const override {
        return currentSkinSetData().GetHomeSprs(colorId);
    }
    Walker* GetWalker(EColor color) override {
        const int i = ColorIndex(color);
        const Walker* tmpl =
            i < static_cast<int>(walkerPrefabs.size()) ? walkerPrefabs[size_t(i)].Get() : nullptr;
        return ReuseOrCopy(walkersPool, tmpl, *this, [color](const Walker& w) {
            return !w.gameObject().activeInHierarchy() && w.color() == color;
        });
    }
    HumanBridge* GetHumanBridge(EColor) override { return nullptr; }
    HitPool* hitEffects() const override { return hitPool.Get(); }
    ParticlePool* homeEffects() const override { return homePSPool.Get(); }
    ParticlePool* superManEffects() const override { return superManPSPool.Get(); }
    ParticlePool* takeItemEffects() const override { return takeItemPSPool.Get(); }
    void CollectCoin(int32_t amount) override { collectedCoin += amount; }

    /// Reacts to the drawing as the controller does, in the model's own terms: an accepted line
    /// starts the walk once every crowd has one, laid points close the tutorial, and a walk's
    /// end counts as a judgement.
    void Listen(DrawLine& dl) {
        auto self = handle();
        dl.onLineAccepted.Add([self] {
            if (Level* l = self.Get() != nullptr ? self.Get()->level() : nullptr) l->CheckAndGo();
        });
        dl.onPointsLaid.Add([self] {
            if (Level* l = self.Get() != nullptr ? self.Get()->level() : nullptr) l->CloseTutorial();
        });
        dl.onWalkEnded.Add([self] {
            if (TestPlayContext* c = self.Get()) ++c->judgeRequests;
        });
    }
    /// Counts `line`'s walk ends as judgements.
    void Judge(LinePath& line) {
        line.onWalkEnded.Add([self = handle()] {
            if (TestPlayContext* c = self.Get()) ++c->judgeRequests;
        });
    }
};

/// The world around one play context type: the stand-in here, the real controller in the flow
/// tests (both have the controller's field names).
template <class Context>
struct BasicGameplayFixture : ::testing::Test {
    BasicGameplayFixture() {
        hw::RegisterEngineTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterAudioTypes(registry);
        RegisterGameplayTypes(registry);
        registry.InstallRemapHook(engine);
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kStep);
        auto d = std::make_shared<GameData>();
        d->walkerLM = hw::LayerMask(1u << kWalkerLayer);
        d->homeLM = hw::LayerMask(1u << kHouseLayer);
        d->trapLM = hw::LayerMask(1u << kTrapLayer);
        d->platformLM = hw::LayerMask(1u << kWallLayer);
        data = d;

        hw::GameObject& root = engine.CreateGameObject("PlayContext");
        gp = root.AddComponent<Context>();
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
        if constexpr (requires { gp->Judge(*line); }) gp->Judge(*line);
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

    /// The game's types, so copies of templates re-point their registered handle fields as in
    /// the game (the registry's remap hook is installed on the engine).
    hw::TypeRegistry registry;
    hw::Engine engine;
    hw::PhysicsSystem physics{engine};
    std::shared_ptr<const GameData> data;
    Context* gp = nullptr;
};

using GameplayFixture = BasicGameplayFixture<TestPlayContext>;

inline hw::Vec2 Pos2(const hw::Component& c) {
    hw::Vec3 p = c.transform().position();
    return {p.x, p.y};
}

}  // namespace gameplay_test
