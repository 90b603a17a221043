// The pet-mode screens: the home screen's button with its lock and warning, the one-time
// popup, the pet-skin offer and what taking a pet skin does, and the restart of a mode's list
// from its first level.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "FlowFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/GameConfig.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/SaveLoadSystem.h"
#include "game/data/records/UserData.h"
#include "game/screens/ChooseSkinPetModUI.h"
#include "game/screens/PetModBtn.h"
#include "game/screens/PetModPopup.h"
#include "game/screens/RestartLevelsBtn.h"
#include "game/screens/SkinPetModBtn.h"

namespace flow_test {
namespace {

// Builds a small pet-mode world on top of the flow fixture: low thresholds, three pet levels, and
// the button, popup and skin panel wired by hand. The tests use plain TEST and create it as a
// local object, which is why TestBody is an empty override and all set-up sits in the constructor:
// gtest calls SetUp only on fixtures it runs itself. Each test, or each case in a loop, can so
// start from a fresh world. The raw pointers point at components owned by their game objects and
// must not outlive the world.
struct PetWorld : FlowFixture {
    PetWorld() {
        // The thresholds are changed on a copy that then replaces the game's data, so the
        // fixture's own data object keeps its values.
        auto d = std::make_shared<GameData>(*data);
        d->levelUnlockPetMod = 10;
        d->choosePetSkinSpace = 7;
        gp->data = d;
        NormalLevels(12);
        for (int i = 0; i < 3; ++i) gp->levelPetModPrefabs.push_back(Simple("P" + std::to_string(i)));

        // The home screen's button.
        hw::GameObject& btnGo = engine.CreateGameObject("petBtn", &gp->homeUI.Get()->transform());
        // Stays inactive until ShowHome, so a test can set the player's level and the recording
        // flag before the button first comes on.
        btnGo.SetActive(false);
        btnGo.AddComponent<hw::Button>();
        petBtn = btnGo.AddComponent<PetModBtn>();
        petBtn->lockObj = engine.CreateGameObject("lock", &btnGo.transform()).handle();
        hw::GameObject& warning = engine.CreateGameObject("warning", &btnGo.transform());
        petBtn->warningObj = warning.handle();
        petBtn->petModeText =
            engine.CreateGameObject("level", &warning.transform()).AddComponent<hw::Text>()->handle();

        hw::GameObject& popupGo = engine.CreateGameObject("petPopup", &gp->transform());
        popupGo.SetActive(false);
        popup = popupGo.AddComponent<PetModPopup>();
        gp->petModPopup = popup->handle();

        // The pet-skin panel with two offers of four previews each.
        hw::GameObject& panelGo = engine.CreateGameObject("choosePet", &gp->transform());
        panelGo.SetActive(false);
        chooser = panelGo.AddComponent<ChooseSkinPetModUI>();
        // Four ids for two buttons: with the worn one left out, three candidates remain, so one of
        // them is missing from each offer.
        chooser->allOfferSkinSetIds = {0, 1, 2, 3};
        for (int b = 0; b < 2; ++b) {
            hw::GameObject& go = engine.CreateGameObject("offer", &panelGo.transform());
            go.AddComponent<hw::Button>();
            SkinPetModBtn* offer = go.AddComponent<SkinPetModBtn>();
            for (int c = 0; c < 4; ++c)
                offer->skeletons.push_back(engine.CreateGameObject("pet", &go.transform())
                                               .AddComponent<hw::SkeletonAnimation>()
                                               ->handle());
            chooser->offerBtns.push_back(offer->handle());
        }
        gp->chooseSkinPetModUI = chooser->handle();
        engine.Step(kStep);
    }
    void TestBody() override {}

    // Switches off first so that switching on is a real change even when the button is already
    // active. Set the level and the recording flag before calling it, as the lock is checked right
    // afterwards.
    void ShowHome() {
        petBtn->gameObject().SetActive(false);
        petBtn->gameObject().SetActive(true);
    }
    void PressPetBtn() { petBtn->GetComponent<hw::Button>()->Press(); }
    // Pet level i is the prefab named "P" followed by i, so the name gives the index being played;
    // the mode is checked as well.
    bool InPetLevel(const std::string& name) const {
        return gp->currentMod == EMod::pet_mod && PlayingName() == name;
    }
    // Skin ids in button order. The handles are dereferenced unchecked, so the panel's buttons
    // must still exist.
    std::vector<int32_t> Offered() const {
        std::vector<int32_t> ids;
        for (const auto& h : chooser->offerBtns) ids.push_back(h.Get()->skinId);
        return ids;
    }
    SkinPetModBtn& Offer(size_t i) { return *chooser->offerBtns[i].Get(); }
    bool PanelShown() const { return chooser->gameObject().activeSelf(); }

    PetModBtn* petBtn = nullptr;
    PetModPopup* popup = nullptr;
    ChooseSkinPetModUI* chooser = nullptr;
};

TEST(PetModeButton, LockedBelowTheUnlockingLevelOpenFromIt) {
    struct Case {
        int32_t level;
        bool recording;
        // Two separate expectations: lock is what the button shows before the press, enters is
        // what the press does. They are not simply opposites, as the recording case has both true.
        bool lock, enters;
    } cases[] = {
        {9, false, true, false},
        {10, false, false, true},
        {0, true, true, true},  // recording videos lets the press through; the lock still tells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " recording " << c.recording);
        PetWorld w;
        w.gm->userData().currentLevelId = c.level;
        w.bridge->makeVideoQc = c.recording;
        w.ShowHome();
        EXPECT_EQ(w.Shown(w.petBtn->lockObj), c.lock);
        // Hidden before the press, so the warning seen after it must come from the press itself.
        EXPECT_FALSE(w.Shown(w.petBtn->warningObj));
        w.PressPetBtn();
        EXPECT_EQ(w.InPetLevel("P0"), c.enters);
        EXPECT_EQ(w.Shown(w.gp->homeUI), !c.enters);
        EXPECT_EQ(w.Shown(w.petBtn->warningObj), !c.enters);
        if (!c.enters) {
            // The text is the unlocking level, 10, not the player's own level 9.
            EXPECT_EQ(w.petBtn->petModeText.Get()->text, "10");
            EXPECT_EQ(w.gp->currentMod, EMod::normal_mod);
            w.StepUntil([&] { return !w.Shown(w.petBtn->warningObj); }, 200);
            EXPECT_FALSE(w.Shown(w.petBtn->warningObj)) << "the warning goes by itself";
        }
    }
}

TEST(PetModePopup, ShownOnceAtTheFirstNormalStartFromTheUnlockingLevel) {
    {
        PetWorld w;
        w.gm->userData().currentLevelId = 9;
        w.gp->PlayCurrent();
        EXPECT_FALSE(w.popup->gameObject().activeSelf());
        // A start below the threshold must not set the flag, or the start at level 10 would find
        // it and skip the popup.
        EXPECT_FALSE(w.prefs->HasKey("petmodchecked"));

        w.gm->userData().currentLevelId = 10;
        w.gp->PlayCurrent();
        EXPECT_TRUE(w.popup->gameObject().activeSelf());
        EXPECT_EQ(w.prefs->GetInt("petmodchecked"), 1);
        w.popup->_close();
        EXPECT_EQ(w.PlayingName(), "L10") << "closing leaves the player in the level";
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.popup->Check());
        EXPECT_FALSE(w.popup->gameObject().activeSelf());

        // The flag outlives the run: a later start of the app reads it from the store.
        hw::Preferences again(w.dir);
        // The second store reads the same folder while the first is still open, so the key must
        // already be on disk and not wait for shutdown.
        EXPECT_TRUE(again.HasKey("petmodchecked"));
    }
    // A new world without the flag, so the popup opens again and its other way out, playing pet
    // mode, can be tried.
    PetWorld w;
    w.gm->userData().currentLevelId = 10;
    w.gp->PlayCurrent();
    ASSERT_TRUE(w.popup->gameObject().activeSelf());
    w.popup->_playPetMod();
    EXPECT_TRUE(w.InPetLevel("P0"));
    EXPECT_FALSE(w.popup->gameObject().activeSelf());
    EXPECT_FALSE(w.Shown(w.gp->homeUI));
}

TEST(PetSkinOffer, EverySeventhPetStartOffersOtherPetSkinsThanTheWornOne) {
    PetWorld w;
    w.gm->petmodData().currentSkinId = 2;
    w.gp->SetMod(EMod::pet_mod);
    std::set<int32_t> seen;
    // With skin 2 worn the possible offers are (0,1), (0,3) and (1,3). Each leaves out one
    // candidate, so all three ids are seen unless every round draws the same pair. If the pairs
    // are equally likely, that happens in 3 of 3^12 runs, or 1 in 177147.
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 6; ++i) {
            w.gp->PlayCurrent();
            ASSERT_FALSE(w.PanelShown()) << "start " << i + 1 << " of round " << round;
        }
        w.gp->PlayCurrent();
        ASSERT_TRUE(w.PanelShown()) << "round " << round;
        const std::vector<int32_t> ids = w.Offered();
        EXPECT_NE(ids[0], ids[1]);
        for (int32_t id : ids) {
            EXPECT_NE(id, 2) << "the worn pet skin is never offered";
            seen.insert(id);
        }
        // In authored order: the removed candidates are drawn, the rest keep their order.
        EXPECT_LT(ids[0], ids[1]);
        // The panel must be closed here, because the next round begins by asserting that it is
        // hidden. That round again needs six quiet starts, which shows that the count began anew.
        w.chooser->_close();
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 3}));
}

TEST(PetSkinOffer, TooFewCandidatesOfferNothingAndCountAgain) {
    PetWorld w;
    w.chooser->allOfferSkinSetIds = {0, 2};  // one candidate once the worn skin is left out
    w.gm->petmodData().currentSkinId = 2;
    w.gp->SetMod(EMod::pet_mod);
    for (int i = 0; i < 7; ++i) w.gp->PlayCurrent();
    EXPECT_FALSE(w.PanelShown());
    // The seventh start resets the count even though the single candidate, 0, cannot fill two
    // buttons. The next try therefore comes after seven more starts, not on the very next one.
    EXPECT_EQ(w.chooser->checkCount, 0);
}

TEST(PetSkinOffer, TakingAPetSkinRestartsTheLevelWithItWithoutAnInterstitial) {
    VOLQ::GameConfig::SetLevelShowInterAd(0);
    VOLQ::GameConfig::SetIntersDelay(0);
    PetWorld w;
    w.gp->SetMod(EMod::pet_mod);
    // Level 1 rather than 0, so that ending in P1 tells a restart of the same level from a return
    // to the first.
    w.gm->petmodData().currentLevelId = 1;
    // Six starts count as done, so the single start below is the seventh and opens the panel.
    w.chooser->checkCount = 6;
    w.gp->PlayCurrent();
    ASSERT_TRUE(w.PanelShown());
    // Kept only to compare addresses: the name P1 alone could not tell a restarted level from one
    // that simply went on. Do not dereference it after the restart.
    const Level* before = w.Playing();
    const int32_t chosen = w.Offer(1).skinId;

    // No video ready: the notice, nothing else.
    w.Offer(1).GetComponent<hw::Button>()->Press();
    EXPECT_TRUE(w.NoticeShown());
    EXPECT_TRUE(w.PanelShown());
    EXPECT_EQ(w.gm->petmodData().currentSkinId, 0);

    // An interstitial is made ready too, so the empty list checked below means that none was
    // shown, not that none was available.
    w.sdk().interstitialReady = true;
    w.sdk().MakeRewardedAvailable(true);
    w.Offer(1).GetComponent<hw::Button>()->Press();
    EXPECT_EQ(w.sdk().shownRewarded.back(), "Petmod_ChooseSkin");
    w.sdk().WatchRewarded(true);
    EXPECT_EQ(w.gm->petmodData().currentSkinId, chosen);
    EXPECT_FALSE(w.PanelShown());
    EXPECT_TRUE(w.InPetLevel("P1"));
    EXPECT_NE(w.Playing(), before) << "the level started again";
    EXPECT_TRUE(w.sdk().shownInterstitials.empty());
    // Saved with the record.
    std::optional<PetModData> stored = SaveLoadSystem(w.dir.string()).Load<PetModData>("petmod_data");
    // Read back through a separate SaveLoadSystem, so this checks the file and not the record in
    // memory. It is an ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->currentSkinId, chosen);
}

TEST(RestartLevels, FromTheExhaustedListAfterAVideoKeepingThePetSkin) {
    PetWorld w;
    // Set to a value other than 0 so that a restart which also reset the normal list would be
    // noticed at the end.
    w.gm->userData().currentLevelId = 11;
    w.gm->petmodData().currentLevelId = 3;  // past the three pet levels
    w.gm->petmodData().currentSkinId = 3;
    w.gp->SetMod(EMod::pet_mod);
    w.gp->PlayCurrent();
    ASSERT_TRUE(w.Shown(w.gp->prepareUpdateUI));
    hw::GameObject& btnGo = w.engine.CreateGameObject("restart", &w.gp->prepareUpdateUI.Get()->transform());
    btnGo.AddComponent<hw::Button>();
    btnGo.AddComponent<RestartLevelsBtn>();
    // The button was added to a panel already on show; one frame passes before it is pressed.
    w.engine.Step(kStep);

    btnGo.GetComponent<hw::Button>()->Press();
    EXPECT_TRUE(w.NoticeShown()) << "no video, no restart";
    EXPECT_TRUE(w.Shown(w.gp->prepareUpdateUI));

    w.sdk().MakeRewardedAvailable(true);
    btnGo.GetComponent<hw::Button>()->Press();
    EXPECT_EQ(w.sdk().shownRewarded.back(), "ReplayFromBeginning");
    w.sdk().WatchRewarded(true);
    EXPECT_FALSE(w.Shown(w.gp->prepareUpdateUI));
    EXPECT_TRUE(w.InPetLevel("P0"));
    // Only the level index goes back, from 3 to 0; the skin id, also 3, has to survive in the same
    // record.
    EXPECT_EQ(w.gm->petmodData().currentLevelId, 0);
    EXPECT_EQ(w.gm->petmodData().currentSkinId, 3);
    EXPECT_EQ(w.gm->userData().currentLevelId, 11) << "normal progress untouched";
}

}  // namespace
}  // namespace flow_test
