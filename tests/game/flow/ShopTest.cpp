// The shop, the skin offer at a level's start and the starter gift: what each shows for the
// record, what it asks the ad bridge for, and what a watched video gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SkinFixture.h"
#include "engine/prefs/Preferences.h"

namespace flow_test {
namespace {

// Builds each screen in code on a fresh SkinWorld and compares what it shows with the player's
// record and the stored preferences. A rewarded video goes through the same steps throughout: make
// one available, press the button or call its handler, report the video as watched or broken off,
// then step the engine one frame before reading results. OfferWorld and GiftWorld extend that
// world with the offer's three buttons and the home screen's gift. This helper supplies shop
// entries 0 to 14, priced at 1 video up to set 5 and 3 videos from set 6.
std::vector<std::pair<int32_t, int32_t>> AllEntries() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t id = 0; id < 15; ++id) out.push_back({id, id < 6 ? 1 : 3});
    return out;
}

TEST(Shop, AFreshPlayerSeesSetsZeroToFiveWithSetZeroWorn) {
    SkinWorld w;
    ShopUI& shop = w.MakeShop(AllEntries());
    shop._open();
    EXPECT_TRUE(w.Shown(shop.panel));
    for (int32_t id = 0; id < 15; ++id) {
        SCOPED_TRACE(id);
        SkinSetUI& e = w.Entry(id);
        EXPECT_EQ(e.gameObject().activeSelf(), id <= 5);
        // Entries above 5 are inactive for a fresh player, so their badges and buttons are left
        // unchecked.
        if (id > 5) continue;
        EXPECT_EQ(w.BadgeShown(e), id != 0) << "set 0 is owned from the start";
        EXPECT_FALSE(w.Shown(e.useBtn)) << "owned and worn, or not owned";
        EXPECT_EQ(w.Shown(e.usedObj), id == 0);
        EXPECT_EQ(e.rewardText.Get()->text, "0/1");
    }
    EXPECT_EQ(shop.currentUseSkinSetUI.Get(), &w.Entry(0));
}

// Set 7 has to be unlocked first, since a fresh player's shop stops at set 5. Set 2 is bought up
// front so that there is another owned set to change into at the end.
TEST(Shop, ThreeVideosCountedAcrossARestartBuyAndWear) {
    SkinWorld w;
    w.User().UnlockSkinSet(7, true);
    w.User().BuySkinSet(2);
    ShopUI& shop = w.MakeShop({{0, 1}, {2, 1}, {7, 3}});
    shop._open();
    SkinSetUI& e = w.Entry(7);
    w.sdk().MakeRewardedAvailable(true);
    e._watchVideo();
    w.sdk().WatchRewarded(true);
    w.engine.Step(kStep);
    EXPECT_EQ(w.sdk().shownRewarded, std::vector<std::string>{"BuySkinSet_7"});
    EXPECT_EQ(e.rewardText.Get()->text, "1/3");

    // A restart: the count is read back from the stored preferences.
    ASSERT_TRUE(w.prefs->Save());
    // The new object reads the saved file from the same folder, so a count of 1 can only have come
    // through Save. Services::prefs is a plain pointer to the object that this assignment
    // destroys, so it must be repointed before the shop is used again.
    w.prefs = std::make_unique<hw::Preferences>(w.dir);
    Services::prefs = w.prefs.get();
    shop._close();
    shop._open();
    EXPECT_EQ(e.rewardText.Get()->text, "1/3");
    w.prefs->SetInt("skinset_videowatched_7", 2);  // one more, watched on another visit
    // Opening a shop that is already open also rereads the count, so no close is needed here.
    shop._open();
    EXPECT_EQ(e.rewardText.Get()->text, "2/3");

    // A video that is not watched to the end counts nothing.
    w.sdk().MakeRewardedAvailable(true);
    e._watchVideo();
    // With false the count stays at 2 and the set stays unbought, although the video was shown.
    w.sdk().WatchRewarded(false);
    w.engine.Step(kStep);
    EXPECT_EQ(e.rewardText.Get()->text, "2/3");
    EXPECT_FALSE(w.User().boughtSkinSetIds.Contains(7));

    // The third buys and wears it; the entry worn before gets its wear button back.
    w.sdk().MakeRewardedAvailable(true);
    e._watchVideo();
    // The stored 2 plus this video reaches the price of 3, which buys set 7 and wears it in the
    // same step.
    w.sdk().WatchRewarded(true);
    w.engine.Step(kStep);
    EXPECT_EQ(e.rewardText.Get()->text, "3/3");
    EXPECT_TRUE(w.User().boughtSkinSetIds.Contains(7));
    EXPECT_EQ(w.User().currentSkinSetId, 7);
    EXPECT_FALSE(w.BadgeShown(e));
    EXPECT_FALSE(w.Shown(e.useBtn));
    EXPECT_TRUE(w.Shown(e.usedObj));
    EXPECT_TRUE(w.Shown(w.Entry(0).useBtn));
    EXPECT_FALSE(w.Shown(w.Entry(0).usedObj));
    // Buying does not erase the counter: the key still holds the full 3 afterwards.
    EXPECT_EQ(w.prefs->GetInt("skinset_videowatched_7"), 3);

    // Wearing another bought set through its button.
    w.Entry(2)._clickUse();
    EXPECT_EQ(w.User().currentSkinSetId, 2);
    EXPECT_TRUE(w.Shown(e.useBtn));
}

// Covers unreadable counts and ids without a catalogue entry. Text and a negative number both show
// as 0 of 2. Set 40 is unlocked in the record, but the catalogue ends at 15, so its entry stays
// hidden like that of -1.
TEST(Shop, BadValuesAreSkipped) {
    SkinWorld w;
    w.prefs->SetString("skinset_videowatched_3", "lots");
    w.prefs->SetInt("skinset_videowatched_4", -5);
    w.User().UnlockSkinSet(40, true);  // in the record, unknown to the catalogue
    ShopUI& shop = w.MakeShop({{3, 2}, {4, 2}, {40, 1}, {-1, 1}});
    shop._open();
    EXPECT_EQ(w.Entry(3).rewardText.Get()->text, "0/2") << "not a number: 0";
    EXPECT_EQ(w.Entry(4).rewardText.Get()->text, "0/2");
    EXPECT_FALSE(w.Entry(40).gameObject().activeSelf());
    EXPECT_FALSE(w.Entry(-1).gameObject().activeSelf());
    // Of sets 0 to 5 the result lacks 2, which is passed in, and 0, which a fresh player owns. Set
    // 40 is absent too, although the record has it unlocked.
    EXPECT_EQ(ShopUI::GetDefaultShopSkinSetIds(w.User(), 2), (std::vector<int32_t>{1, 3, 4, 5}));
}

TEST(Shop, TheNewItemDotIsSetKeptAndClearedByOpening) {
    SkinWorld w;
    ShopUI& shop = w.MakeShop({{0, 1}});
    EXPECT_FALSE(w.Shown(shop.notifiObj));
    shop.JustUpdateASkinSet();
    EXPECT_TRUE(w.Shown(shop.notifiObj));
    EXPECT_EQ(w.prefs->GetInt("shop_notifi"), 1);
    // The next run's shop shows it from the start.
    ShopUI& again = w.MakeShop({{0, 1}});
    EXPECT_TRUE(w.Shown(again.notifiObj));
    again._open();
    EXPECT_FALSE(w.Shown(again.notifiObj));
    // Opening removes the key instead of storing 0, so HasKey is the right check.
    EXPECT_FALSE(w.prefs->HasKey("shop_notifi"));
}

TEST(Shop, ClosingAsksForTheCloseShopInterstitial) {
    SkinWorld w;
    // The delay is set to 0 and an interstitial is ready before the shop closes, so the request
    // made by _close shows up in the bridge's list.
    VOLQ::GameConfig::SetIntersDelay(0);
    w.sdk().interstitialReady = true;
    ShopUI& shop = w.MakeShop({{0, 1}});
    shop._open();
    shop._close();
    EXPECT_FALSE(w.Shown(shop.panel));
    EXPECT_EQ(w.sdk().shownInterstitials, std::vector<std::string>{"CloseShop"});
}

// Adds an offer with three buttons, each with one preview skeleton. The offer's object starts
// inactive, so its activeSelf tells whether Check has opened it.
struct OfferWorld : SkinWorld {
    OfferWorld() {
        hw::GameObject& go = engine.CreateGameObject("offer", &gp->transform());
        go.SetActive(false);
        offer = go.AddComponent<SkinOfferUI>();
        for (int i = 0; i < 3; ++i) {
            hw::GameObject& b = engine.CreateGameObject("btn", &go.transform());
            b.AddComponent<hw::Button>();
            SkinOfferBtn* ob = b.AddComponent<SkinOfferBtn>();
            ob->skeletons.push_back(engine.CreateGameObject("walker", &b.transform())
                                        .AddComponent<hw::SkeletonAnimation>()
                                        ->handle());
            offer->offerBtns.push_back(ob->handle());
        }
        gp->skinOfferUI = offer->handle();
    }
    std::vector<int32_t> Offered() const {
        std::vector<int32_t> out;
        for (const auto& b : offer->offerBtns) out.push_back(b.Get()->skinSetId);
        return out;
    }
    SkinOfferUI* offer = nullptr;
};

// An offer needs two things at once: the seventh level start, and at least as many known, unowned
// sets as there are buttons. In the first case buying 3 and 9 leaves only 1 and 2; in the second
// 50 and 60 lie outside the catalogue and leave 2 and 3. Both are one short of three.
TEST(SkinOffer, CadenceAndCandidates) {
    struct Case {
        const char* name;
        std::vector<int32_t> list, bought;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"two unowned for three buttons", {1, 2, 3, 9}, {3, 9}, false},
        {"unknown ids do not count", {2, 50, 3, 60}, {}, false},
        {"five unowned for three buttons", {9, 1, 4, 12, 5, 0}, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferWorld w;
        w.offer->allOfferSkinSetIds = c.list;
        for (int32_t id : c.bought) w.User().BuySkinSet(id);
        // Fourteen starts make two full rounds, due at 7 and 14, so the count is also seen to
        // begin again: start 8 leaves it at 1.
        for (int start = 1; start <= 14; ++start) {
            const bool due = start % 7 == 0;
            EXPECT_EQ(w.offer->Check(), due && c.offered) << "start " << start;
            EXPECT_EQ(w.offer->checkCount, due ? 0 : start % 7) << "it restarts either way";
            EXPECT_EQ(w.offer->gameObject().activeSelf(), due && c.offered);
            // Closing after each start keeps an offer opened at start 7 from still being active at
            // start 8.
            w.offer->_Close();
        }
    }
}

TEST(SkinOffer, FiveCandidatesForThreeButtonsKeepTheirOrder) {
    OfferWorld w;
    const std::vector<int32_t> list = {9, 1, 4, 12, 5};
    w.offer->allOfferSkinSetIds = list;
    w.offer->checkCount = 6;
    std::set<int32_t> seen;
    // Which two of the five are dropped varies from call to call, so the rounds are repeated and
    // the ids gathered in seen until all five have turned up.
    for (int round = 0; round < 40; ++round) {
        // A due Check sets the count back to 0, so it is put at 6 again to make the next call the
        // seventh.
        w.offer->checkCount = 6;
        ASSERT_TRUE(w.offer->Check());
        const std::vector<int32_t> got = w.Offered();
        std::vector<size_t> at;
        for (int32_t id : got) {
            auto it = std::find(list.begin(), list.end(), id);
            ASSERT_NE(it, list.end()) << id;
            // Ids become positions in the authored list, so order can be tested by sorting: 9, 4,
            // 5 gives 0, 2, 4.
            at.push_back(static_cast<size_t>(it - list.begin()));
            seen.insert(id);
        }
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << "authored order among survivors";
        // is_sorted accepts equal neighbours, so the set's size is what rules out the same id on
        // two buttons.
        EXPECT_EQ(std::set<size_t>(at.begin(), at.end()).size(), 3u);
        EXPECT_EQ(w.offer->offerBtns[0].Get()->skeletons[0].Get()->skeletonData.get(), w.Skel(got[0], 0));
    }
    EXPECT_EQ(seen.size(), list.size()) << "every candidate can be dropped or kept";
}

TEST(SkinOffer, TakingAnOfferBuysWearsAndRestartsWithoutAnInterstitial) {
    OfferWorld w;
    w.NormalLevels(4);
    // Both limits are 0 and an interstitial is ready, so the empty list checked further down means
    // that the restart did not ask for one.
    VOLQ::GameConfig::SetLevelShowInterAd(0);
    VOLQ::GameConfig::SetIntersDelay(0);
    w.sdk().interstitialReady = true;
    w.offer->allOfferSkinSetIds = {1, 2, 3};
    // One short of the interval, so the level start inside PlayCurrent is the one that opens the
    // offer.
    w.offer->checkCount = GamePlay::Data(w.gp).skinOfferSpace - 1;
    w.gp->PlayCurrent();
    ASSERT_TRUE(w.offer->gameObject().activeSelf());
    const Level* first = w.Playing();
    // Three candidates for three buttons means none is dropped and the order holds, so button 1
    // carries set 2.
    SkinOfferBtn& btn = *w.offer->offerBtns[1].Get();
    w.sdk().MakeRewardedAvailable(true);
    btn.GetComponent<hw::Button>()->Press();
    EXPECT_EQ(w.sdk().shownRewarded, std::vector<std::string>{"UnlockStartLevelSkinSet"});
    w.sdk().WatchRewarded(true);
    w.engine.Step(kStep);
    EXPECT_TRUE(w.User().boughtSkinSetIds.Contains(2));
    EXPECT_EQ(w.User().currentSkinSetId, 2);
    EXPECT_NE(w.Playing(), first) << "the level just begun starts again";
    EXPECT_EQ(w.gp->playingLevelId, 0);
    EXPECT_TRUE(w.sdk().shownInterstitials.empty());
    const auto events = w.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "Replay_0"), events.end());
    EXPECT_FALSE(w.offer->gameObject().activeSelf());
    EXPECT_FALSE(w.User().boughtSkinSetIds.Contains(1));
}

// The gift is a child of the home screen, so switching that screen off and on reaches it too.
struct GiftWorld : SkinWorld {
    GiftWorld() {
        hw::GameObject& home = *gp->homeUI.Get();
        hw::GameObject& go = engine.CreateGameObject("gift", &home.transform());
        go.AddComponent<hw::Button>();
        gift = go.AddComponent<StarterGiftBtn>();
    }
    StarterGiftBtn* gift = nullptr;
};

TEST(StarterGift, ClaimedThroughTheDialogWithItsFollowUp) {
    GiftWorld w;
    ShopUI& shop = w.MakeShop({{0, 1}, {6, 3}});
    w.MakeTrial({6, 7});
    // The record starts with no current trial (-1), set 6 next and no levels counted. Set 6 is
    // also the gift, so claiming it has to move the next trial on to 7.
    ASSERT_EQ(w.Trial(), (std::vector<int32_t>{-1, 6, 0}));
    EXPECT_TRUE(w.gift->gameObject().activeSelf());
    const int coinsBefore = w.User().currentCoin;
    w.gift->GetComponent<hw::Button>()->Press();
    ASSERT_TRUE(w.DialogOpen());
    EXPECT_EQ(w.dialog->placement, "StarterGift");
    EXPECT_TRUE(w.dialog->isStarterPack);
    w.sdk().MakeRewardedAvailable(true);
    w.dialog->_claim();
    w.sdk().WatchRewarded(true);
    w.engine.Step(kStep);
    EXPECT_TRUE(w.User().boughtSkinSetIds.Contains(6));
    EXPECT_EQ(w.User().currentSkinSetId, 6);
    EXPECT_FALSE(w.gift->gameObject().activeSelf());
    EXPECT_TRUE(w.Shown(shop.notifiObj));
    EXPECT_EQ(w.Trial(), (std::vector<int32_t>{-1, 7, 0})) << "the gift was the next trial";
    // The condition is never true, so the steps run to their limit of 150 before the coins are
    // read.
    w.StepUntil([] { return false; }, 150);
    EXPECT_EQ(w.User().currentCoin - coinsBefore, 500) << "10 coins of 50";
}

TEST(StarterGift, HiddenForAPlayerWhoOwnsTheGiftHoweverObtained) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "bought in an offer" : "not owned");
        GiftWorld w;
        // The purchase comes after the gift button was built, so the button has to notice it when
        // the home screen returns.
        if (owned) w.User().BuySkinSet(6);
        w.gp->homeUI.Get()->SetActive(false);
        w.gp->homeUI.Get()->SetActive(true);  // the home screen comes back
        EXPECT_EQ(w.gift->gameObject().activeSelf(), !owned);
    }
}

}  // namespace
}  // namespace flow_test
