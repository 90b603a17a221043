/*
 * Draws one slot-machine cell, runs its light and trail, and pays out its prize. The sign of
 * skinSetId decides between coins and a skin in drawing, readying and claiming alike.
 * RefreshGraphic also draws the coin amount, so a cell turned into coins needs it before Claim;
 * SetSkinSet without a refresh keeps the old picture and amount.
 */
#include "game/screens/SMItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/CoinManager.h"

void SMItem::Start() {
    trailColor.a = 0;
    ApplyTrail();
}

void SMItem::SetSkinSet(int32_t id, bool refreshGraphic) {
    skinSetId = id;
    if (refreshGraphic) RefreshGraphic();
}

hw::GameObject* SMItem::coinPile() const {
    hw::Text* t = amountText.Get();
    hw::Transform* p = t != nullptr ? t->transform().parent() : nullptr;
    return p != nullptr ? &p->gameObject() : nullptr;
}

void SMItem::RefreshGraphic() {
    hw::SkeletonAnimation* sk = skeleton.Get();
    if (sk != nullptr) sk->gameObject().SetActive(!isCoin());
    if (hw::GameObject* pile = coinPile()) pile->SetActive(isCoin());
    GamePlay* gp = GamePlay::instance();
    if (isCoin()) {
        coin = GamePlay::Data(gp).slotMachineCoinBonus();
        if (hw::Text* t = amountText.Get()) t->SetText(std::to_string(coin));
        return;
    }
    // Without a skeleton or GamePlay the cell keeps its earlier look; the objects were already
    // switched above.
    if (sk == nullptr || gp == nullptr) return;
    const int colour = engine().random().Range(0, 4);
    sk->SetSkeletonData(gp->GetSkinSetData(skinSetId).GetWalkerSkeleton(colour));
    sk->SetAnimation(0, "idle", true);
}

bool SMItem::lightOn() const {
    const hw::Image* img = lightImg.Get();
    return img != nullptr && img->enabled();
}

void SMItem::SetLightOn(bool on) {
    if (hw::Image* img = lightImg.Get()) img->SetEnabled(on);
    if (!on) return;  // the trail keeps fading
    trailColor.a = 1;
    ApplyTrail();
    StartSequence(fadeTrail());
}

hw::Sequence SMItem::fadeTrail() {
    while (trailColor.a > 0) {
        co_await hw::NextFrame{};
        // Alpha falls with time, not frames: at 0.1 s a frame it loses 0.2 and reaches 0 after
        // five frames. The clamp keeps a long frame from making it negative.
        trailColor.a = std::max(0.0f, trailColor.a - kTrailFadeSpeed * engine().clock().deltaTime());
        ApplyTrail();
    }
}

void SMItem::ApplyTrail() {
    if (hw::Image* img = trailImg.Get()) img->color = trailColor;
}

void SMItem::ReadyClaim() {
    if (isCoin()) return;
    if (hw::SkeletonAnimation* sk = skeleton.Get()) sk->SetAnimation(0, "run", true);
}

void SMItem::Claim(std::function<void()> finished) {
    GamePlay* gp = GamePlay::instance();
    if (isCoin()) {
        hw::GameObject* pile = coinPile();
        const hw::Vec3 from = pile != nullptr ? pile->transform().position() : transform().position();
        // An amount of 0 pays nothing, yet `finished` still runs, so the caller is not left
        // waiting.
        if (coin > 0) PayCoins(coin, 1, {from.x, from.y});
        if (finished) finished();
        return;
    }
    // Ownership is recorded before the dialog opens and before the shop and trial track refresh,
    // so they work from the new state.
    if (GameManager* gm = GameManager::instance()) gm->userData().BuySkinSet(skinSetId);
    SkinClaimDialog* dialog = gp != nullptr ? gp->claimSkinUI.Get() : nullptr;
    // `finished` is moved into the dialog here, so the last line may call it only when there is no
    // dialog.
    if (dialog != nullptr)
        ClaimSkin::OpenForSlotMachinePrize(*dialog, skinSetId, std::move(finished));
    if (gp != nullptr) {
        if (ShopScreen* shop = gp->shopUI.Get()) shop->JustUpdateASkinSet();
        if (TrySkinTrack* track = gp->trySkinSetController.Get()) track->Refresh();
    }
    // The prize is owned either way; without the dialog there is nothing to wait for.
    if (dialog == nullptr && finished) finished();
}
