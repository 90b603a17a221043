/*
 * Looks up catalogue entries by index, testing the range while the id is still signed: -1 gives a
 * default record.
 */
#include "game/data/SkinSetAsset.h"

SkinSetData SkinSetAsset::GetSkinSetData(int skinId) const {
    if (skinId >= 0 && skinId < static_cast<int>(skinSetDatas.size()))
        return skinSetDatas[static_cast<size_t>(skinId)];
    return {};
}

PetSkinData SkinSetAsset::GetPetSkinData(int skinId) const {
    if (skinId >= 0 && skinId < static_cast<int>(petSkinSetDatas.size()))
        return petSkinSetDatas[static_cast<size_t>(skinId)];
    return {};
}
