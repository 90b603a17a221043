#include "game/screens/LevelBonusUI.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"

void LevelBonusUI::Show(std::function<void()> onAccept, std::function<void()> onReject) {
    onAccept_ = std::move(onAccept);
    onReject_ = std::move(onReject);
    gameObject().SetActive(true);
}

void LevelBonusUI::_Accept() {
    if (!waiting()) return;
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr) {
        spdlog::warn("LevelBonusUI: no ad bridge; the bonus level cannot be paid for");
        return;
    }
    GameManager* gm = GameManager::instance();
    const int32_t bonusId = gm != nullptr ? gm->userData().currentLevelBonusId : 0;
    // Paid with a rewarded video; without one the bridge shows its notice and the offer stays.
    bridge->ShowRewardedAds(
        [self = handle()] {
            if (LevelBonusUI* ui = self.Get()) ui->Answer(true);
        },
        "PlayLevelBonus_" + std::to_string(bonusId));
}
void LevelBonusUI::_Reject() {
    Answer(false);
}

void LevelBonusUI::Answer(bool accept) {
    // Taken out first: the answer starts a level, which may show this offer again.
    std::function<void()> chosen = accept ? std::move(onAccept_) : std::move(onReject_);
    onAccept_ = nullptr;
    onReject_ = nullptr;
    if (!chosen) return;
    gameObject().SetActive(false);
    chosen();
}
