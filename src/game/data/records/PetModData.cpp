/*
 * Each operation changes one field, then hands the whole record to the saver.
 */
#include "game/data/records/PetModData.h"

#include <spdlog/spdlog.h>

void PetModData::UserSkinSet(int32_t skinSetId) {
    currentSkinId = skinSetId;
    Save();
}

void PetModData::FinishCurrentLevel() {
    // Unsigned arithmetic makes the largest id wrap to the smallest instead of overflowing.
    currentLevelId = static_cast<int32_t>(static_cast<uint32_t>(currentLevelId) + 1u);
    Save();
}

void PetModData::RestartLevels() {
    currentLevelId = 0;
    Save();
}

void PetModData::Save() {
    if (saver_)
        saver_(*this);
    else
        spdlog::warn("PetModData.Save: no saver attached, record not written");
}
