/*
 * Offers the starter gift while its skin set is not bought, and opens the claim dialog on a tap.
 * When the dialog calls back, the button checks itself again and the shop and the trial track are
 * brought up to date.
 */
#include "game/screens/StarterGiftBtn.h"

#include "engine/core/GameObject.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/ClaimSkin.h"
#include "game/screens/SkinSetIds.h"

void StarterGiftBtn::check() {
    GameManager* gm = GameManager::instance();
    const int32_t id = GamePlay::Data(GamePlay::instance()).starterPackSkinSetId;
    // A gift the catalogue does not know would hand over nothing: no button for it.
    const bool offer = gm != nullptr && skin_ids::Known(id, "GameData.starterPackSkinSetId") &&
                       !gm->userData().boughtSkinSetIds.Contains(id);
    gameObject().SetActive(offer);
}

void StarterGiftBtn::click() {
    GamePlay* gp = GamePlay::instance();
    SkinClaimDialog* dialog = gp != nullptr ? gp->claimSkinUI.Get() : nullptr;
    if (dialog == nullptr) return;
    // The button may be gone when the dialog calls back, so it is reached through a handle, and
    // GamePlay is looked up again.
    hw::Handle<StarterGiftBtn> self = handle();
    ClaimSkin::OpenForStarterGift(*dialog, [self] {
        if (StarterGiftBtn* b = self.Get()) b->check();
        GamePlay* g = GamePlay::instance();
        if (g == nullptr) return;
        if (ShopScreen* shop = g->shopUI.Get()) shop->JustUpdateASkinSet();
        if (TrySkinTrack* t = g->trySkinSetController.Get()) t->Refresh();
    });
}
