/*
 * Implements the player's progress record: skin ownership, coin balance and level counters. An
 * operation changes the public fields first and then calls Save, which hands the whole record to
 * the attached saver; AddCoin and UnlockSkinSet let the caller put that write off. The skin to
 * wear is not stored but worked out from the bonus flag, the trial array and the chosen skin, and
 * finishing a normal level moves the trial counter that this choice reads.
 */
#include "game/data/records/UserData.h"

#include <spdlog/spdlog.h>

namespace {

// Level counters wrap like the platform's unchecked integers instead of overflowing.
int32_t Step(int32_t value, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

bool SameArray(const UserData::IntArray& a, const UserData::IntArray& b) {
    // Two absent arrays match, while an absent one differs from an empty one; past this line both
    // pointers can be dereferenced.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// A trial array read from a file may be shorter than the three elements its writer promised;
// such an array describes no trial rather than a read past its end.
bool HasTrialLayout(const UserData::IntArray& data) {
    return data && data->size() >= 3;
}

}  // namespace

UserData::UserData() {
    for (int32_t id = 0; id <= 5; ++id) unlockedSkinSetIds.Add(id);
    // Member initialisers have run by now, so currentSkinSetId is 0 and a fresh record has bought
    // set 0.
    boughtSkinSetIds.Add(currentSkinSetId);
}

int32_t UserData::usingSkinSetId() const {
    if (isPlayingBonusLevel) return kBonusSkinSetId;
    // A trial of {7, 8, 1} gives skin 7; one more finished normal level makes it {7, 8, 2}, which
    // reaches kTrialLevels and falls through to the chosen skin. A first element below 1 also
    // means no trial.
    if (HasTrialLayout(trySkinSetData) && (*trySkinSetData)[0] >= 1 &&
        (*trySkinSetData)[2] < kTrialLevels)
        return (*trySkinSetData)[0];
    return currentSkinSetId;
}

bool UserData::AddCoin(int32_t amount, bool save) {
    // Summed in 64 bits so the range test sees the true result: 10 coins and an amount of -11 give
    // -1, which is refused.
    int64_t balance = int64_t{currentCoin} + amount;
    // Above int max the platform's sum wraps negative, so it is refused there too.
    if (balance < 0 || balance > INT32_MAX) return false;
    currentCoin = static_cast<int32_t>(balance);
    // Subscribers run before this call's save and already read the new balance.
    if (onCoinChanged_ && onCoinChanged_->HasSubscribers()) onCoinChanged_->Invoke();
    if (save) Save();
    return true;
}

void UserData::UnlockSkinSet(int32_t skinSetId, bool save) {
    if (unlockedSkinSetIds.Contains(skinSetId)) return;
    unlockedSkinSetIds.Add(skinSetId);
    if (save) Save();
}

void UserData::BuySkinSet(int32_t skinSetId) {
    if (boughtSkinSetIds.Contains(skinSetId)) return;
    // Passing false leaves the write to the Save below, so unlock and purchase reach the saver
    // together.
    UnlockSkinSet(skinSetId, false);
    boughtSkinSetIds.Add(skinSetId);
    Save();
}

void UserData::UseSkinSet(int32_t skinSetId) {
    if (skinSetId == currentSkinSetId) return;
    currentSkinSetId = skinSetId;
    Save();
}

void UserData::SetTrySkinSet(IntArray data) {
    trySkinSetData = std::move(data);
    Save();
}

void UserData::SetVictorySkinSet(IntArray data) {
    endGameSkinSetData = std::move(data);
    Save();
}

void UserData::FinishCurrentLevel() {
    if (isPlayingBonusLevel) {
        // A bonus level moves its own counter and uses up no trial level.
        currentLevelBonusId = Step(currentLevelBonusId, 1);
    } else {
        currentLevelId = Step(currentLevelId, 1);
        if (HasTrialLayout(trySkinSetData))
            (*trySkinSetData)[2] = Step((*trySkinSetData)[2], 1);
        else if (trySkinSetData)
            spdlog::warn("trial skin data has {} elements, expected 3; trial counter not advanced",
                         trySkinSetData->size());
    }
    Save();
}

void UserData::PrevCurrentLevel() {
    currentLevelId = Step(currentLevelId, -1);
    Save();
}

void UserData::SetIsBonusLevel(bool value) {
    isPlayingBonusLevel = value;
    Save();
}

void UserData::RestartLevels() {
    currentLevelId = 0;
    Save();
}

void UserData::Save() {
    if (saver_)
        saver_(*this);
    else
        spdlog::warn("UserData.Save: no saver attached, record not written");
}

bool UserData::SameValues(const UserData& o) const {
    return currentLevelId == o.currentLevelId && currentLevelBonusId == o.currentLevelBonusId &&
           isPlayingBonusLevel == o.isPlayingBonusLevel && currentCoin == o.currentCoin &&
           unlockedSkinSetIds == o.unlockedSkinSetIds && boughtSkinSetIds == o.boughtSkinSetIds &&
           currentSkinSetId == o.currentSkinSetId && SameArray(trySkinSetData, o.trySkinSetData) &&
           SameArray(endGameSkinSetData, o.endGameSkinSetData);
}
