/*
 * Offers one skin set for a rewarded video: SetSkinSet dresses the previews, claim asks for the
 * video and claimSuccess hands out the skin set.
 */
#include "game/screens/SkinOfferBtn.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/SkinOfferUI.h"
#include "game/screens/SkinSetIds.h"

void SkinOfferBtn::SetSkinSet(int32_t id) {
    skinSetId = id;
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    skin_ids::DressWalkers(skeletons, gp->GetSkinSetData(id));
}

void SkinOfferBtn::claim() {
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr || skinSetId < 0) return;
    // The callback may run after this button is gone, so it holds a handle, not `this`.
    hw::Handle<SkinOfferBtn> self = handle();
    bridge->ShowRewardedAds(
        [self] {
            if (SkinOfferBtn* b = self.Get()) b->claimSuccess();
        },
        "UnlockStartLevelSkinSet");
}

void SkinOfferBtn::claimSuccess() {
    if (GameManager* gm = GameManager::instance()) {
        // Bought and worn before Replay, so that the restarted level finds the new skin set in the
        // user data.
        gm->userData().BuySkinSet(skinSetId);
        gm->userData().UseSkinSet(skinSetId);
    }
    if (GamePlay* gp = GamePlay::instance()) gp->Replay(true);
    if (SkinOfferUI* o = offerUI.Get()) o->_Close();
}
