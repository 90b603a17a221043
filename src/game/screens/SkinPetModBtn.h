#pragma once
// SkinPetModBtn: one offer of the pet-skin panel. It shows the offered pet skin on a pet of
// each colour; a press asks for a rewarded video ("Petmod_ChooseSkin"), and once it is watched
// the pet skin is worn, the level just begun restarts with it (no interstitial) and the panel
// closes. Without a video nothing changes and the panel stays.
//
// Authored: skeletons (four UI pet skeletons, one per walker colour 0..3).

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/data/PetSkinData.h"
#include "game/toolkit/VButton.h"

namespace hw {
class SkeletonAnimation;
}
class ChooseSkinPetModUI;

class SkinPetModBtn : public hw::ComponentT<SkinPetModBtn, VButton> {
  public:
    static constexpr const char* kPlacement = "Petmod_ChooseSkin";

    std::vector<hw::Handle<hw::SkeletonAnimation>> skeletons;
    hw::Handle<ChooseSkinPetModUI> chooseSkinUI;
    PetSkinData skinData;
    int32_t skinId = 0;

    /// Stores the offer and dresses the four previews.
    void SetData(hw::Handle<ChooseSkinPetModUI> ui, const PetSkinData& data, int32_t skinPetId);
    void click() override;

  private:
    void claimSuccess();
};
