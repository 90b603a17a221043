/*
 * Opens a skin-claim dialog from one set of arguments and carries it to one of two ends. SetData
 * stores the arguments, dresses the parts and shows the panel. _claim then goes through a rewarded
 * video to claimSuccess, which gives the skin and runs both callbacks, while _ignoreIt runs only
 * the close callback. Both ends empty the stored callbacks and hide the panel before calling out.
 * The Open helpers work on the SkinClaimDialog interface, so callers need not know this class.
 */
#include "game/screens/ClaimSkin.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/BridgeController.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/CoinManager.h"
#include "game/screens/SlotMachine.h"

namespace {

void SetShown(const hw::Handle<hw::GameObject>& h, bool shown) {
    if (hw::GameObject* go = h.Get()) go->SetActive(shown);
}

// Null when the text is unset or has no parent, so callers must test the result.
hw::GameObject* ParentOf(const hw::Handle<hw::Text>& t) {
    hw::Text* text = t.Get();
    hw::Transform* p = text != nullptr ? text->transform().parent() : nullptr;
    return p != nullptr ? &p->gameObject() : nullptr;
}

// The claim of a kept skin asks the slot machine to deal its ring anew (the skin left it).
std::function<void()> RefreshSlotMachine() {
    // The slot machine is looked up when the claim happens, not when the dialog opens. Nothing is
    // captured, so the callback cannot hold a stale pointer.
    return [] {
        GamePlay* gp = GamePlay::instance();
        if (SlotMachineScreen* s = gp != nullptr ? gp->slotMachine.Get() : nullptr)
            s->NeedToRefresh();
    };
}

}  // namespace

void ClaimSkin::SetData(int32_t id, std::function<void()> claim, std::function<void()> close,
                        const std::string& adPlacement, bool reward, bool starterPack,
                        const std::string& claimContent) {
    skinSetId = id;
    claimCallback = std::move(claim);
    closeCallback = std::move(close);
    placement = adPlacement;
    showReward = reward;
    isStarterPack = starterPack;
    if (hw::Text* t = claimContentText.Get()) t->SetText(claimContent);

    SetShown(loseItBtn, showReward);
    SetShown(rewardIcon, showReward);
    SetShown(one00PercentsObj, showReward && !isStarterPack);
    // The badge is the text's parent object, so switching it takes the bonus text along.
    // claimSuccess hides it after paying, and this line brings it back for the next gift.
    if (hw::GameObject* badge = ParentOf(bonusCoinText)) badge->SetActive(isStarterPack);
    GamePlay* gp = GamePlay::instance();
    const GameData& data = GamePlay::Data(gp);
    if (hw::Text* t = bonusCoinText.Get())
        t->SetText("+" + std::to_string(data.starterPackCoinBonus));

    const size_t label = isStarterPack ? 1 : 0;
    if (hw::Image* img = labelImg.Get(); img != nullptr && label < labelSprites.size()) {
        img->sprite = labelSprites[label];
        img->SetNativeSize();
    }
    if (gp != nullptr) {
        const SkinSetData set = gp->GetSkinSetData(skinSetId);
        for (size_t i = 0; i < skeletons.size(); ++i) {
            hw::SkeletonAnimation* sk = skeletons[i].Get();
            if (sk == nullptr) continue;
            // The position in the list is the colour index. The data and starting animation are
            // assigned before Initialize, which builds the figure from them.
            sk->skeletonData = set.GetWalkerSkeleton(static_cast<int>(i));
            sk->startingAnimation = "idle";
            sk->Initialize();
        }
    }
    gameObject().SetActive(true);
    if (SoundManager* sm = SoundManager::instance()) sm->PlaySfx(data.claimSkin, kSoundDelay, 0.8f);
}

// Without a video there is nothing left to give here: the claim button acts as a plain close, so
// the claim callback is dropped and only the close callback runs.
void ClaimSkin::_claim() {
    if (!showReward) {
        _ignoreIt();
        return;
    }
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr) return;  // no video can be watched: the dialog stays open
    // The video may end after this dialog is gone, so the callback keeps a handle and checks it
    // instead of capturing this.
    hw::Handle<ClaimSkin> self = handle();
    bridge->ShowRewardedAds(
        [self] {
            if (ClaimSkin* c = self.Get()) c->claimSuccess();
        },
        placement);
}

void ClaimSkin::claimSuccess() {
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) {
        gm->userData().BuySkinSet(skinSetId);
        gm->userData().UseSkinSet(skinSetId);
    }
    if (isStarterPack) {
        // Integer division shares the bonus among kGiftCoins coins: 500 gives 10 coins of 50. Only
        // a multiple of 10 is paid out in full.
        const int value = GamePlay::Data(GamePlay::instance()).starterPackCoinBonus / kGiftCoins;
        hw::GameObject* badge = ParentOf(bonusCoinText);
        // Read while the badge is still shown; without a bonus text the coins start from the
        // dialog's own position.
        hw::Vec3 from = bonusCoinText.Get() != nullptr ? bonusCoinText.Get()->transform().position()
                                                       : transform().position();
        PayCoins(kGiftCoins, value, {from.x, from.y});
        if (badge != nullptr) badge->SetActive(false);
    }
    // Taken first: a callback may open the dialog again with new arguments.
    std::function<void()> claim = std::move(claimCallback);
    std::function<void()> close = std::move(closeCallback);
    claimCallback = nullptr;
    closeCallback = nullptr;
    // Hidden before the callbacks run; the other way round, a dialog reopened by a callback would
    // be closed again at once.
    Hide();
    if (claim) claim();
    if (close) close();
}

void ClaimSkin::_ignoreIt() {
    std::function<void()> close = std::move(closeCallback);
    claimCallback = nullptr;
    closeCallback = nullptr;
    Hide();
    if (close) close();
}

void ClaimSkin::Hide() {
    gameObject().SetActive(false);
}

// onClose runs whether the player claims or declines; the slot machine is refreshed only after a
// claim.
void ClaimSkin::OpenForTrial(SkinClaimDialog& d, int32_t id, std::function<void()> onClose) {
    d.SetData(id, RefreshSlotMachine(), std::move(onClose),
              "UnlockTrialSkinSet_" + std::to_string(id), true, false, "Keep it");
}

void ClaimSkin::OpenForVictoryBar(SkinClaimDialog& d, int32_t id, std::function<void()> onClose) {
    d.SetData(id, RefreshSlotMachine(), std::move(onClose), "UnlockEndGameSS" + std::to_string(id),
              true, false, "Claim it");
}

// followUp is passed as the claim callback and the close callback is null, so declining the gift
// does not run it.
void ClaimSkin::OpenForStarterGift(SkinClaimDialog& d, std::function<void()> followUp) {
    const GameData& data = GamePlay::Data(GamePlay::instance());
    d.SetData(data.starterPackSkinSetId, std::move(followUp), nullptr, "StarterGift", true, true,
              "Claim it");
}

void ClaimSkin::OpenForSlotMachinePrize(SkinClaimDialog& d, int32_t id,
                                        std::function<void()> finished) {
    // With showReward false, _claim never reaches the video, so the placement goes unused. The
    // finished callback sits in the close slot because that is the one a claim without a video
    // runs.
    d.SetData(id, nullptr, std::move(finished), "", false, false, "Claim it");
}
