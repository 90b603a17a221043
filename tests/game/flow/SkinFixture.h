#pragma once
// The flow's world with the skin screens: a catalogue of 16 skin sets (each colour its own
// skeleton object, so a test can tell which set a preview shows), the claim dialog, the trial
// widget, the victory screen's skin bar, the shop, the skin offer and the starter gift, built
// in code with just the parts their rules touch.

#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/GameConfig.h"
#include "game/data/records/UserData.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/CoinManager.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SkinOfferBtn.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/SkinSetUI.h"
#include "game/screens/StarterGiftBtn.h"
#include "game/screens/TrySkinSetController.h"
#include "game/toolkit/JellyEffect.h"

namespace flow_test {

constexpr int kSkinSets = 16;

struct SkinWorld : FlowFixture {
    SkinWorld() {
        auto cat = std::make_shared<SkinSetAsset>();
        for (int id = 0; id < kSkinSets; ++id) {
            SkinSetData set;
            set.Id = id;
            for (int c = 0; c < 4; ++c) set.walkerSkeletonDataAssets.push_back(std::make_shared<hw::SkeletonData>());
            cat->skinSetDatas.push_back(set);
        }
        catalogue = cat;
        gp->skinSetAsset = cat;
        auto d = std::make_shared<GameData>(*data);
        d->starterPackSkinSetId = 6;
        d->starterPackCoinBonus = 500;
        gp->data = d;

        hw::GameObject& claimGo = engine.CreateGameObject("claim");
        claimGo.SetActive(false);
        dialog = claimGo.AddComponent<ClaimSkin>();
        gp->claimSkinUI = dialog->handle();

        hw::GameObject& coinGo = engine.CreateGameObject("CoinManager");
        coins = coinGo.AddComponent<CoinManager>();
        engine.Step(kStep);
    }
    void TestBody() override {}

    /// The skeleton object of `set`'s walker of colour `color` in the catalogue.
    const hw::SkeletonData* Skel(int set, int color) const {
        return catalogue->skinSetDatas[size_t(set)].walkerSkeletonDataAssets[size_t(color)].get();
    }
    UserData& User() { return gm->userData(); }
    std::vector<int32_t> Trial() const {
        auto& r = gm->userData().trySkinSetData;
        return r ? *r : std::vector<int32_t>{};
    }
    std::vector<int32_t> VictoryRecord() const {
        auto& r = gm->userData().endGameSkinSetData;
        return r ? *r : std::vector<int32_t>{};
    }
    bool DialogOpen() const { return dialog->gameObject().activeSelf(); }

    /// A trial widget with its previews and four dots, replacing the fixture's bare one; it
    /// wakes (and chooses a fresh player's first mission) when `wake`.
    TrySkinSetController& MakeTrial(std::vector<int32_t> order, bool wake = true) {
        if (TrySkinTrack* old = gp->trySkinSetController.Get()) engine.Destroy(old->gameObject());
        hw::GameObject& go = engine.CreateGameObject("trial", &gp->transform());
        go.SetActive(false);
        trial = go.AddComponent<TrySkinSetController>();
        trial->allTrySkinSets = std::move(order);
        auto skel = [&](const char* name) {
            return engine.CreateGameObject(name, &go.transform())
                .AddComponent<hw::SkeletonAnimation>()
                ->handle();
        };
        trial->currentSSSkeleton = skel("now");
        trial->nextSSSkeleton = skel("next");
        for (int i = 0; i < 4; ++i)
            trial->progressObjs.push_back(engine.CreateGameObject("dot", &go.transform()).handle());
        gp->trySkinSetController = trial->handle();
        if (wake) go.SetActive(true);
        return *trial;
    }

    /// The victory screen's skin bar (slider, percentage, preview, wobble).
    SkinProcessUI& MakeBar() {
        VictoryUI& v = Victory();
        hw::GameObject& go = engine.CreateGameObject("skinBar", &v.panel.Get()->transform());
        bar = go.AddComponent<SkinProcessUI>();
        bar->slider = go.AddComponent<hw::Slider>()->handle();
        bar->percentText =
            engine.CreateGameObject("percent", &go.transform()).AddComponent<hw::Text>()->handle();
        bar->skeleton = engine.CreateGameObject("preview", &go.transform())
                            .AddComponent<hw::SkeletonAnimation>()
                            ->handle();
        bar->jellyEffect = go.AddComponent<JellyEffect>()->handle();
        v.skinProcessUI = bar->handle();
        for (const char* name : {"next", "replay"})
            v.optionBtns.push_back(engine.CreateGameObject(name, &v.panel.Get()->transform()).handle());
        return *bar;
    }

    /// A shop with one entry per id (each with its badge, wear button and worn mark).
    ShopUI& MakeShop(const std::vector<std::pair<int32_t, int32_t>>& entries, bool wake = true) {
        hw::GameObject& go = engine.CreateGameObject("shop");
        go.SetActive(false);
        shop = go.AddComponent<ShopUI>();
        shop->panel = engine.CreateGameObject("panel", &go.transform()).handle();
        shop->panel.Get()->SetActive(false);
        shop->notifiObj = engine.CreateGameObject("dot", &go.transform()).handle();
        for (auto [id, price] : entries) {
            hw::GameObject& e = engine.CreateGameObject("set" + std::to_string(id), &go.transform());
            SkinSetUI* s = e.AddComponent<SkinSetUI>();
            s->skinSetId = id;
            s->videoRequire = price;
            hw::GameObject& badge = engine.CreateGameObject("badge", &e.transform());
            s->rewardText =
                engine.CreateGameObject("count", &badge.transform()).AddComponent<hw::Text>()->handle();
            s->useBtn = engine.CreateGameObject("use", &e.transform()).handle();
            s->usedObj = engine.CreateGameObject("worn", &e.transform()).handle();
            shop->skinSetUIs.push_back(s->handle());
        }
        gp->shopUI = shop->handle();
        if (wake) go.SetActive(true);
        return *shop;
    }
    SkinSetUI& Entry(int32_t id) {
        for (const auto& h : shop->skinSetUIs)
            if (h.Get()->skinSetId == id) return *h.Get();
        ADD_FAILURE() << "no shop entry " << id;
        return *shop->skinSetUIs.front().Get();
    }
    bool BadgeShown(SkinSetUI& e) { return e.rewardText.Get()->transform().parent()->gameObject().activeSelf(); }

    /// Wins the current normal level and lets the trial step run until the victory screen
    /// opens; a keep-it dialog on the way is declined (or left to `onDialog`).
    void WinAndSettle(const std::function<void()>& onDialog = {}) {
        gp->PlayCurrent();
        ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
        StepUntil([&] { return !Playing()->isPlaying; });
        StepUntil([&] { return Victory().isOpen() || DialogOpen(); }, 600);
        if (DialogOpen()) {
            ++dialogs;
            lastPlacement = dialog->placement;
            if (onDialog)
                onDialog();
            else
                dialog->_ignoreIt();
            StepUntil([&] { return Victory().isOpen(); }, 600);
        }
        ASSERT_TRUE(Victory().isOpen());
        StepUntil([&] { return trial == nullptr || !trial->checking(); }, 600);
        Victory().Close();
    }

    std::shared_ptr<SkinSetAsset> catalogue;
    ClaimSkin* dialog = nullptr;
    CoinManager* coins = nullptr;
    TrySkinSetController* trial = nullptr;
    SkinProcessUI* bar = nullptr;
    ShopUI* shop = nullptr;
    int dialogs = 0;
    std::string lastPlacement;
};

}  // namespace flow_test
