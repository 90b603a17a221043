#pragma once

#include <cstdint>
#include <functional>

/// Pet-mode progress; saved whole after every operation through the attached saver.
class PetModData {
  public:
    using Saver = std::function<void(const PetModData&)>;

    int32_t currentLevelId = 0;
    int32_t currentSkinId = 0;

    /// Chooses a pet skin (saved even when unchanged).
    void UserSkinSet(int32_t skinSetId);
    void FinishCurrentLevel();
    void RestartLevels();
    void Save();

    void AttachSaver(Saver saver) { saver_ = std::move(saver); }
    bool SameValues(const PetModData& o) const {
        return currentLevelId == o.currentLevelId && currentSkinId == o.currentSkinId;
    }

  private:
    Saver saver_;
};
