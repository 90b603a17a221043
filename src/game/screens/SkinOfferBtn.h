#pragma once
// SkinOfferBtn: one skin set of the skin offer, shown on one walker per colour. Its button asks
// for one rewarded video ("UnlockStartLevelSkinSet"); watched to the end, the skin set is
// bought and worn and the level just begun restarts with it (no interstitial), and the offer
// closes.
//
// Authored: skeletons (one per walker colour). Run time: offerUI (set by the panel), skinSetId.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/toolkit/VButton.h"

namespace hw {
class SkeletonAnimation;
}
class SkinOfferUI;

class SkinOfferBtn : public hw::ComponentT<SkinOfferBtn, VButton> {
  public:
    std::vector<hw::Handle<hw::SkeletonAnimation>> skeletons;

    hw::Handle<SkinOfferUI> offerUI;
    int32_t skinSetId = -1;

    void SetSkinSet(int32_t id);
    void claim();
    void claimSuccess();

  protected:
    void click() override { claim(); }
};
