#pragma once
// The game scene's controller with its screens, ad bridge, line drawing and records: a
// temporary data folder with a preference store, the app controller holding fresh records (and
// its "no ads" notice), the real ad stack over fake SDKs (support/AdsRig.h: a test says what
// the SDK has ready and raises its events), and level templates built in code so each test
// lists exactly the levels it needs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Preferences.h"
#include "game/ads/BridgeController.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/RegisterAdsTypes.h"
#include "game/data/GameManager.h"
#include "game/flow/GamePlay.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/screens/LevelBonusUI.h"
#include "game/screens/LoseUI.h"
#include "game/screens/RegisterScreenTypes.h"
#include "game/screens/SlotMachine.h"
#include "game/screens/TrySkinSetController.h"
#include "game/screens/VictoryUI.h"
#include "game/toolkit/Services.h"
#include "support/AdsRig.h"
#include "support/ScopedTempDir.h"

namespace flow_test {

using namespace gameplay_test;
namespace fs = std::filesystem;

struct FlowFixture : BasicGameplayFixture<GamePlay> {
    FlowFixture() {
        RegisterAdsTypes(registry);
        RegisterFlowTypes(registry);
        RegisterScreenTypes(registry);
        prefs = std::make_unique<hw::Preferences>(dir);
        Services::prefs = prefs.get();
        GameManager::dataFolder = dir.string();
        GameManager::appVersion = "1.0.0";
        gm = engine.CreateGameObject("GameManager").AddComponent<GameManager>();
        hw::GameObject& notice = engine.CreateGameObject("noAds", &gm->transform());
        notice.SetActive(false);
        gm->noAds2ShowUI = notice.handle();

        hw::GameObject& root = gp->gameObject();
        auto panel = [&](const char* name) -> hw::GameObject& {
            hw::GameObject& go = engine.CreateGameObject(name, &root.transform());
            go.SetActive(false);
            return go;
        };
        // The result screens stay active (their sequences run there) and show a child panel.
        hw::GameObject& victoryGo = engine.CreateGameObject("victory", &root.transform());
        VictoryUI* victory = victoryGo.AddComponent<VictoryUI>();
        victory->panel = engine.CreateGameObject("victoryPanel", &victoryGo.transform()).handle();
        victory->panel.Get()->SetActive(false);
        gp->victoryUI = victory->handle();
        hw::GameObject& loseGo = engine.CreateGameObject("lose", &root.transform());
        engine.CreateGameObject("losePanel", &loseGo.transform()).SetActive(false);
        gp->loseUI = loseGo.AddComponent<LoseUI>()->handle();
        gp->levelBonusUI = panel("bonus").AddComponent<LevelBonusUI>()->handle();
        gp->slotMachine = panel("slot").AddComponent<SlotMachine>()->handle();
        hw::GameObject& tryGo = engine.CreateGameObject("trySkin", &root.transform());
        gp->trySkinSetController = tryGo.AddComponent<TrySkinSetController>()->handle();
        gp->homeUI = engine.CreateGameObject("home", &root.transform()).handle();
        gp->gameUI = panel("gameUI").handle();
        gp->hintBtn = panel("hint").handle();
        gp->coinText = panel("coins").handle();
        gp->prepareUpdateUI = panel("prepareUpdate").handle();
        dl = engine.CreateGameObject("DrawLine", &root.transform()).AddComponent<DrawLine>();
        gp->drawLine = dl->handle();

        ads = hw::test::AdsRig::Build(engine);
        bridge = ads.bridge;

        gp->userData = &gm->userData();
        gp->petmodData = &gm->petmodData();
        engine.Step(kStep);
    }
    ~FlowFixture() override {
        hw::platform::PlatformServices::SetCurrent(nullptr);
        Services::Reset();
        GameManager::dataFolder.clear();
    }

    /// A level template named `name`: one crowd and one house per entry.
    hw::Handle<Level> Template(const std::string& name, const std::vector<StationSetup>& stations,
                               const std::vector<HouseSetup>& houses) {
        hw::GameObject& root = engine.CreateTemplate(name);
        Level* lt = root.AddComponent<Level>();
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
            t->houseText = text.AddComponent<hw::TextMesh>()->handle();
            t->houseSR = go.AddComponent<hw::SpriteRenderer>()->handle();
            lt->targetStations.push_back(t->handle());
        }
        return lt->handle();
    }
    /// A one-crowd level whose single walker reaches its house.
    hw::Handle<Level> Simple(const std::string& name) {
        return Template(name, {{EColor::blue, 1, {0, 0}}}, {{EColor::blue, 1, {0, 3}}});
    }
    /// `n` simple normal levels named "L0", "L1", ...
    void NormalLevels(int n) {
        for (int i = 0; i < n; ++i) gp->levelPrefabs.push_back(Simple("L" + std::to_string(i)));
    }

    Level* Playing() const { return gp->playingLevel.Get(); }
    std::string PlayingName() const {
        Level* l = Playing();
        return l != nullptr ? l->gameObject().name() : "";
    }
    /// Draws every crowd's line straight to the house of its colour (as accepted strokes are
    /// handed over) and starts the walk.
    void DrawAllAndGo() {
        engine.Step(kStep);  // crowds stand in their places on their first frame
        ASSERT_NE(Playing(), nullptr);
        Level& l = *Playing();
        for (const auto& sh : l.startStations) {
            StartStation& s = *sh.Get();
            TargetStation& h = *l.GetTargetStation(s.color());
            LinePath* line = GiveLine(s, h, Pos2(s), Pos2(h));
            dl->paths.push_back(line->handle());
            // As the drawing's own lines do: the walk's end reaches the drawing's listeners.
            line->onWalkEnded.Add([this] { dl->onWalkEnded.Invoke(); });
        }
        ASSERT_TRUE(gp->CheckAndGo());
    }
    /// Plays the current level to a win.
    void WinCurrent() {
        gp->PlayCurrent();
        ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
        StepUntil([&] { return !Playing()->isPlaying; });
        ASSERT_TRUE(Victory().isOpen());
        Victory().Close();
    }
    /// The playing level's crowd of that colour (with or without its line).
    StartStation& Crowd(EColor color) {
        for (const auto& h : Playing()->startStations)
            if (h.Get()->color() == color) return *h.Get();
        ADD_FAILURE() << "no crowd of colour " << ColorName(color);
        return *Playing()->startStations.front().Get();
    }
    VictoryUI& Victory() { return *static_cast<VictoryUI*>(gp->victoryUI.Get()); }
    LoseUI& Lose() { return *static_cast<LoseUI*>(gp->loseUI.Get()); }
    LevelBonusUI& Bonus() { return *static_cast<LevelBonusUI*>(gp->levelBonusUI.Get()); }
    SlotMachine& Slot() { return *static_cast<SlotMachine*>(gp->slotMachine.Get()); }
    bool Shown(const hw::Handle<hw::GameObject>& h) const {
        return h.Get() != nullptr && h.Get()->activeSelf();
    }
    /// The names of the analytics events sent so far, oldest first.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : platform.analytics->events) out.push_back(e.name);
        return out;
    }
    std::vector<std::string> EventNames() const { return Events(); }
    hw::test::FakeAdMediation& sdk() { return *platform.mediation; }
    /// Accepts the bonus offer and watches its rewarded video to the end.
    void AcceptBonus() {
        sdk().MakeRewardedAvailable(true);
        Bonus()._accept();
        sdk().WatchRewarded(true);
    }
    bool NoticeShown() const { return Shown(gm->noAds2ShowUI); }

    hw::test::ScopedTempDir tmp{"hw-flow"};
    const fs::path dir = tmp.path();
    hw::test::FakePlatform platform;
    hw::test::AdsRig ads;
    std::unique_ptr<hw::Preferences> prefs;
    GameManager* gm = nullptr;
    DrawLine* dl = nullptr;
    VOLQ::BridgeController* bridge = nullptr;
};

/// A fresh world inside one test, for tables of cases that each need their own records.
struct FlowWorld : FlowFixture {
    void TestBody() override {}
};

}  // namespace flow_test
