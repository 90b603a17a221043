#pragma once
// The skin catalogue: every normal-mode skin set and every pet skin, identified by index.
// Read-only configuration (assets/config/skin_sets.json); look-ups never fail.

#include <vector>

#include "game/data/PetSkinData.h"
#include "game/data/SkinSetData.h"

class SkinSetAsset {
  public:
    std::vector<SkinSetData> skinSetDatas;
    std::vector<PetSkinData> petSkinSetDatas;

    /// A copy of entry `skinId`; an empty record when the id is out of range (negative ids
    /// mean "none" in the progress records).
    SkinSetData GetSkinSetData(int skinId) const;
    PetSkinData GetPetSkinData(int skinId) const;
};
