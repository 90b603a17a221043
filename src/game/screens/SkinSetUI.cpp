/*
 * Draws one shop entry from the player's record and turns watched rewarded videos into a purchase.
 * Refresh sets the flags from the record and redraws. A tap on the badge runs _watchVideo, whose
 * callback watchVideoSuccess raises the stored count and, once the price is reached, buys the set
 * and goes on to _clickUse. The count lives in the preferences and ownership in the record, so the
 * entry's own flags are only a drawn copy of them.
 */
#include "game/screens/SkinSetUI.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ShopUI.h"
#include "game/screens/SkinSetIds.h"
#include "game/toolkit/Services.h"

namespace {

UserData* Record() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr ? &gm->userData() : nullptr;
}

}  // namespace

int32_t SkinSetUI::videoWatched() const {
    if (Services::prefs == nullptr) return 0;
    // GetInt reads a value that is not a whole number as absent; the count never goes below 0.
    return std::max(0, Services::prefs->GetInt(PrefKey(), 0));
}

hw::GameObject* SkinSetUI::Badge() const {
    hw::Text* t = rewardText.Get();
    hw::Transform* p = t != nullptr ? t->transform().parent() : nullptr;
    return p != nullptr ? &p->gameObject() : nullptr;
}

void SkinSetUI::ShowCount() {
    if (hw::Text* t = rewardText.Get())
        t->SetText(std::to_string(videoWatched()) + "/" + std::to_string(videoRequire));
}

// Fills the preview once per entry. previewed_ is set only after a GamePlay is found, so a call
// that comes too early is tried again at the next Refresh.
void SkinSetUI::ShowPreview() {
    if (previewed_) return;
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    previewed_ = true;
    const SkinSetData set = gp->GetSkinSetData(skinSetId);
    skin_ids::DressWalkers(skeletons, set);
    if (hw::Image* img = houseImg.Get()) {
        const hw::Sprite house = set.GetHomeSprs(0)[0];
        if (house.texture != nullptr) img->sprite = house;
    }
}

bool SkinSetUI::Refresh() {
    UserData* u = Record();
    const bool known = skin_ids::Known(skinSetId, "SkinSetUI.skinSetId");
    unlocked = known && u != nullptr && u->unlockedSkinSetIds.Contains(skinSetId);
    gameObject().SetActive(unlocked);
    if (!known || u == nullptr) return used = false;
    bought = u->boughtSkinSetIds.Contains(skinSetId);
    used = skinSetId == u->currentSkinSetId;
    if (hw::GameObject* badge = Badge()) badge->SetActive(!bought);
    skin_ids::SetShown(useBtn, bought && !used);
    skin_ids::SetShown(usedObj, used);
    ShowCount();
    if (unlocked) ShowPreview();
    return used;
}

void SkinSetUI::_watchVideo() {
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr) return;
    // The video can outlast this entry, so the callback holds a handle and does nothing once the
    // entry is gone.
    hw::Handle<SkinSetUI> self = handle();
    bridge->ShowRewardedAds(
        [self] {
            if (SkinSetUI* e = self.Get()) e->watchVideoSuccess();
        },
        "BuySkinSet_" + std::to_string(skinSetId));
}

// With videoRequire 3 and 1 stored, this call stores 2, draws "2/3" and returns; the next one
// stores 3 and buys. The write must come before ShowCount, which reads the count back from the
// preferences.
void SkinSetUI::watchVideoSuccess() {
    const int32_t watched = videoWatched() + 1;
    if (Services::prefs != nullptr) Services::prefs->SetInt(PrefKey(), watched);
    ShowCount();
    if (watched < videoRequire) return;
    if (UserData* u = Record()) u->BuySkinSet(skinSetId);
    bought = true;
    if (hw::GameObject* badge = Badge()) badge->SetActive(false);
    _clickUse();
}

void SkinSetUI::_clickUse() {
    if (ShopUI* s = shopUI.Get())
        s->UseSkinSet(*this);
    else
        Use(true);
}

void SkinSetUI::UseSkinSet(bool use) {
    used = use;
    skin_ids::SetShown(useBtn, !use);
    skin_ids::SetShown(usedObj, use);
}

// Use(false) only redraws, since the record names a single worn set and taking one off writes
// nothing.
void SkinSetUI::Use(bool use) {
    UseSkinSet(use);
    if (use)
        if (UserData* u = Record()) u->UseSkinSet(skinSetId);
}
