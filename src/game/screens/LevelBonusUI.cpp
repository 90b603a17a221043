/*
 * Keeps the two callbacks given to Show and runs the one the player chooses. Accepting goes
 * through a rewarded video first, so its answer can come well after the press.
 */
#include "game/screens/LevelBonusUI.h"

#include "engine/core/GameObject.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"

std::string LevelBonusUI::Placement(int32_t levelBonusId) {
    return "PlayLevelBonus_" + std::to_string(levelBonusId);
}

void LevelBonusUI::Show(std::function<void()> onAccept, std::function<void()> onReject) {
    onAccept_ = std::move(onAccept);
    onReject_ = std::move(onReject);
    gameObject().SetActive(true);
}

void LevelBonusUI::_accept() {
    if (!waiting()) return;
    GameManager* gm = GameManager::instance();
    const int32_t id = gm != nullptr ? gm->userData().currentLevelBonusId : 0;
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr) {
        // With no bridge there is no video to ask for, so the offer is accepted without one.
        Answer(true);
        return;
    }
    hw::Handle<LevelBonusUI> self = handle();
    bridge->ShowRewardedAds(
        [self] {
            if (LevelBonusUI* b = self.Get()) b->Answer(true);
        },
        Placement(id));
}

void LevelBonusUI::_reject() {
    Answer(false);
}

void LevelBonusUI::Answer(bool accept) {
    // Taken out first: the answer starts a level, which may show this offer again.
    std::function<void()> chosen = accept ? std::move(onAccept_) : std::move(onReject_);
    onAccept_ = nullptr;
    onReject_ = nullptr;
    // Empty when the offer was already answered: if the player refuses while a video is pending,
    // its late Answer(true) ends here and starts no level.
    if (!chosen) return;
    // Hidden before the call, so an offer shown again from inside it stays visible.
    gameObject().SetActive(false);
    chosen();
}
