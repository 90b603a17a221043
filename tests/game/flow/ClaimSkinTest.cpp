// The skin claim dialog as each of its callers opens it: what it shows, what the claim asks
// the ad bridge for, what claiming and declining give and call.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/records/UserData.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/CoinManager.h"

namespace flow_test {
namespace {

// Extends the flow fixture with what the claim dialog needs: starter gift data, a sound manager
// with one source, and a dialog assembled from bare parts. Tests create it as a local variable, so
// each table row starts from a new world.
struct ClaimWorld : FlowFixture {
    ClaimWorld() {
        // The game data is copied before it is edited, and the copy is then installed in gp, so
        // the fixture's own object keeps its values.
        auto d = std::make_shared<GameData>(*data);
        d->starterPackCoinBonus = 105;
        d->starterPackSkinSetId = 3;
        // The samples are silent; what matters is the clip's name, which ClaimSoundAsked searches
        // for.
        d->claimSkin = hw::AudioClip::FromSamples("claim", 8000, 1, std::vector<float>(8000, 0.0f));
        gp->data = d;
        hw::GameObject& smGo = engine.CreateGameObject("SoundManager");
        // The object stays inactive until originAS is set, so the manager is not activated without
        // its source.
        smGo.SetActive(false);
        hw::GameObject& src = engine.CreateGameObject("source", &smGo.transform());
        SoundManager* sm = smGo.AddComponent<SoundManager>();
        sm->originAS = src.AddComponent<hw::AudioSource>()->handle();
        smGo.SetActive(true);

        hw::GameObject& go = engine.CreateGameObject("claim");
        // The dialog is left inactive after construction; opening it is what must activate it.
        go.SetActive(false);
        dialog = go.AddComponent<ClaimSkin>();
        auto part = [&](const char* name) {
            return engine.CreateGameObject(name, &go.transform()).handle();
        };
        dialog->loseItBtn = part("loseIt");
        dialog->rewardIcon = part("adIcon");
        dialog->one00PercentsObj = part("full");
        // The gift text sits under the badge object, and the test reads the badge's visibility
        // through the text's parent, so this nesting must be kept.
        hw::GameObject& badge = *part("giftCoins").Get();
        dialog->bonusCoinText = engine.CreateGameObject("giftText", &badge.transform())
                                    .AddComponent<hw::Text>()
                                    ->handle();
        dialog->claimContentText =
            engine.CreateGameObject("caption", &go.transform()).AddComponent<hw::Text>()->handle();
        dialog->labelImg =
            engine.CreateGameObject("title", &go.transform()).AddComponent<hw::Image>()->handle();
        // The two title sprites differ only in width, 10 and 20, which lets a test tell from the
        // shown sprite which one was picked.
        hw::Sprite normal, gift;
        normal.src = {0, 0, 10, 4};
        gift.src = {0, 0, 20, 4};
        dialog->labelSprites = {normal, gift};
        gp->claimSkinUI = dialog->handle();
        engine.Step(kStep);
    }
    // GoogleTest leaves this method pure virtual. The empty body makes the struct concrete, so it
    // can be created outside the test macros.
    void TestBody() override {}
    bool Shown(const hw::Handle<hw::GameObject>& h) const { return h.Get()->activeSelf(); }
    // Looks for an audio source that has been given the claim clip. It does not ask whether the
    // source is playing, so it also holds while a delayed sound is still waiting.
    bool ClaimSoundAsked() {
        std::vector<hw::AudioSource*> sources;
        engine.FindObjectsOfType(sources);
        for (hw::AudioSource* s : sources)
            if (s->clip() && s->clip()->name() == "claim") return true;
        return false;
    }
    ClaimSkin* dialog = nullptr;
};

TEST(ClaimSkinDialog, EachCallerOpensItsVariant) {
    struct Case {
        const char* name;
        int variant;  // 0 trial, 1 victory bar, 2 starter gift, 3 slot-machine prize
        std::string caption;
        bool decline, adIcon, full, giftCoins;
        float titleWidth;
        // Names of the rewarded videos the claim must request, in order. An empty list means the
        // claim completes at once without a video.
        std::vector<std::string> claimVideos;
        int32_t skin;
    };
    // The starter gift row expects skin 3 because that opener takes no id and the skin comes from
    // starterPackSkinSetId. The other rows pass 5 themselves.
    const std::vector<Case> cases = {
        {"trial", 0, "Keep it", true, true, true, false, 10, {"UnlockTrialSkinSet_5"}, 5},
        {"victory bar", 1, "Claim it", true, true, true, false, 10, {"UnlockEndGameSS5"}, 5},
        {"starter gift", 2, "Claim it", true, true, false, true, 20, {"StarterGift"}, 3},
        {"slot machine", 3, "Claim it", false, false, false, false, 10, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimWorld w;
        // The starter gift opener takes a follow-up callback and the others a close callback.
        // Separate counters show that just the right one ran, and ran once.
        int followUps = 0, closes = 0;
        auto close = [&] { ++closes; };
        SkinClaimDialog& d = *w.gp->claimSkinUI.Get();
        switch (c.variant) {
            case 0:
                ClaimSkin::OpenForTrial(d, 5, close);
                break;
            case 1:
                ClaimSkin::OpenForVictoryBar(d, 5, close);
                break;
            case 2:
                ClaimSkin::OpenForStarterGift(d, [&] { ++followUps; });
                break;
            default:
                ClaimSkin::OpenForSlotMachinePrize(d, 5, close);
                break;
        }
        ClaimSkin& cs = *w.dialog;
        EXPECT_TRUE(cs.gameObject().activeSelf());
        EXPECT_EQ(cs.claimContentText.Get()->text, c.caption);
        EXPECT_EQ(w.Shown(cs.loseItBtn), c.decline);
        EXPECT_EQ(w.Shown(cs.rewardIcon), c.adIcon);
        EXPECT_EQ(w.Shown(cs.one00PercentsObj), c.full);
        EXPECT_EQ(cs.bonusCoinText.Get()->transform().parent()->gameObject().activeSelf(),
                  c.giftCoins);
        // The text is filled in for every variant, even where its badge is hidden, so visibility
        // is checked separately through the parent.
        EXPECT_EQ(cs.bonusCoinText.Get()->text, "+105");
        EXPECT_EQ(cs.labelImg.Get()->sprite.src.w, c.titleWidth);
        EXPECT_TRUE(w.ClaimSoundAsked()) << "asked for, half a second ahead";

        // Taken before the claim, because the coin check at the end compares a difference and not
        // an absolute balance.
        const int coinsBefore = w.gm->userData().currentCoin;
        w.sdk().MakeRewardedAvailable(true);
        cs._claim();
        EXPECT_EQ(w.sdk().shownRewarded, c.claimVideos);
        // With a video, the claim only sends the request. The dialog must stay open and give
        // nothing until the video is reported as watched and the engine has stepped once.
        if (!c.claimVideos.empty()) {
            EXPECT_TRUE(cs.gameObject().activeSelf()) << "nothing is given before the video ends";
            w.sdk().WatchRewarded(true);
            w.engine.Step(kStep);
        }
        EXPECT_FALSE(cs.gameObject().activeSelf());
        const bool viaVideo = !c.claimVideos.empty();
        EXPECT_EQ(w.gm->userData().boughtSkinSetIds.Contains(c.skin), viaVideo)
            << "a prize claim gives nothing more: the machine already bought it";
        if (viaVideo) {
            EXPECT_EQ(w.gm->userData().currentSkinSetId, c.skin);
        }
        EXPECT_EQ(closes, c.variant == 2 ? 0 : 1);
        EXPECT_EQ(followUps, c.variant == 2 ? 1 : 0);
        // Only the trial and victory bar variants are required to mark the slot for a refresh; the
        // other two are not checked here.
        if (c.variant <= 1) {
            EXPECT_TRUE(w.Slot().need2Refresh);
        }
        // The balance is read after 120 steps, which gives the flying coins time to land. The
        // variants without a gift must still show a difference of 0 after the same wait.
        for (int i = 0; i < 120; ++i) w.engine.Step(kStep);
        EXPECT_EQ(w.gm->userData().currentCoin - coinsBefore, c.variant == 2 ? 100 : 0)
            << "the gift's 105 fly as 10 coins of 10";
    }
}

// Declining runs the close callback straight away, with no engine step in between. Skin 6 stays
// unbought, no video is requested, and the slot is not marked for a refresh, in contrast to a
// completed claim.
TEST(ClaimSkinDialog, DeclineBuysNothingAndCallsOnlyTheCloseStep) {
    ClaimWorld w;
    int closes = 0;
    ClaimSkin::OpenForVictoryBar(*w.dialog, 6, [&] { ++closes; });
    w.dialog->_ignoreIt();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w.dialog->gameObject().activeSelf());
    EXPECT_FALSE(w.gm->userData().boughtSkinSetIds.Contains(6));
    EXPECT_FALSE(w.Slot().need2Refresh);
    EXPECT_TRUE(w.sdk().shownRewarded.empty());
}

}  // namespace
}  // namespace flow_test
