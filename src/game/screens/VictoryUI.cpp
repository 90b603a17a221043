#include "game/screens/VictoryUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/ads/BridgeController.h"
#include "game/ads/GameConfig.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/flow/ResultScreens.h"

void VictoryUI::Open(bool currentLevel) {
    isCurrentLevel = currentLevel;
    opened_ = true;
    CancelInvoke();
    GamePlay* gp = GamePlay::instance();
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    const int32_t levelId = gp != nullptr ? gp->playingLevelId : 0;
    const bool bonus =
        gp != nullptr && gp->userData != nullptr && gp->userData->isPlayingBonusLevel;
    const std::string name =
        std::string("Victory_") + (bonus ? "BonusLevel_" : "") + std::to_string(levelId);
    if (levelId < VOLQ::GameConfig::LevelShowInterAd() || bridge == nullptr) {
        StartOpening();
        if (bridge != nullptr) bridge->LogEvent(name);
        return;
    }
    // The bridge runs the callback at once, also when it shows an interstitial over the screen.
    bridge->ShowInterAds([this] { StartOpening(); }, name, false);
}

void VictoryUI::StartOpening() {
    // Scheduled calls run while the panel's object is still hidden.
    if (openDelay > 0)
        Invoke(&VictoryUI::Show, openDelay);
    else
        Show();
}

void VictoryUI::Show() {
    if (opened_) gameObject().SetActive(true);
}

void VictoryUI::Close() {
    opened_ = false;
    CancelInvoke();
    gameObject().SetActive(false);
}

void VictoryUI::_NextLevel() {
    ResultScreens::NextLevel();
}
void VictoryUI::_Replay() {
    ResultScreens::Replay();
}
void VictoryUI::_Home() {
    ResultScreens::Home();
}
