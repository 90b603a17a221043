#pragma once
// ChooseSkinPetModUI: every few pet-mode level starts (GameData::choosePetSkinSpace), a panel
// offering other pet skins for a rewarded video, one per offer button, drawn from the authored
// list without the pet skin worn now. With fewer candidates than buttons nothing is offered
// and the count starts again. The count lives for one run of the app.
//
// Authored: allOfferSkinSetIds (pet-skin ids that may be offered, in order), offerBtns (its
// length is how many are offered at once).

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/flow/FlowScreens.h"

class SkinPetModBtn;

class ChooseSkinPetModUI : public hw::ComponentT<ChooseSkinPetModUI, StartOffer> {
  public:
    std::vector<int32_t> allOfferSkinSetIds;
    std::vector<hw::Handle<SkinPetModBtn>> offerBtns;
    /// Pet-mode level starts since the last offer decision.
    int32_t checkCount = 0;

    /// True when it opened the offer now.
    bool Check() override;
    /// Hides the panel.
    void _close();
};
