#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/data/records/Gen.h"
#include "game/data/records/IntList.h"

/// The player's progress. Plain data with a few operations; every operation that changes progress
/// writes the whole record back at once through the attached saver, so a crash loses at most the
/// change in progress. The owner (the app object) attaches the saver and the coin notification.
class UserData {
  public:
    using IntArray = std::shared_ptr<std::vector<int32_t>>;
    using Saver = std::function<void(const UserData&)>;

    /// Skin set worn on every bonus level.
    static constexpr int32_t kBonusSkinSetId = 15;
    /// Finished normal levels a trial skin lasts.
    static constexpr int32_t kTrialLevels = 2;

    UserData();  // a fresh record

    // Stored members, in their stored order.
    int32_t currentLevelId = 0;
    int32_t currentLevelBonusId = 0;
    bool isPlayingBonusLevel = false;
    int32_t currentCoin = 0;
    IntList unlockedSkinSetIds;
    IntList boughtSkinSetIds;
    int32_t currentSkinSetId = 0;
    // Trial progress {skin being tried, next skin to offer, finished levels}; absent when null.
    IntArray trySkinSetData;
    // Victory-screen progress {skin being filled, points}; absent when null.
    IntArray endGameSkinSetData;

    /// The skin set the walkers wear now.
    int32_t usingSkinSetId() const;

    /// Refuses (false, nothing changed, nobody notified) when the balance would leave 0..int max.
    bool AddCoin(int32_t amount, bool save);
    void UnlockSkinSet(int32_t skinSetId, bool save);
    void BuySkinSet(int32_t skinSetId);
    void UseSkinSet(int32_t skinSetId);
    /// Keeps the caller's array itself: later changes the caller makes show in the record.
    void SetTrySkinSet(IntArray trySkinSetData);
    void SetVictorySkinSet(IntArray endGameSkinSetData);
    void FinishCurrentLevel();
    void PrevCurrentLevel();
    void SetIsBonusLevel(bool value);
    void RestartLevels();
    void Save();

    /// Wiring, not stored: where Save writes to and whom AddCoin notifies.
    void AttachSaver(Saver saver) { saver_ = std::move(saver); }
    void AttachCoinChanged(Gen* onCoinChanged) { onCoinChanged_ = onCoinChanged; }

    /// Member-by-member equality of the stored values (arrays by content, absent equals absent).
    bool SameValues(const UserData& other) const;

  private:
    Saver saver_;
    Gen* onCoinChanged_ = nullptr;
};
