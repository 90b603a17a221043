#include "game/screens/LoseUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/BridgeController.h"
#include "game/ads/GameConfig.h"
#include "game/flow/GamePlay.h"
#include "game/flow/ResultScreens.h"

void LoseUI::Open(bool currentLevel, float delaySeconds) {
    isCurrentLevel = currentLevel;
    delay = delaySeconds;
    gameObject().SetActive(true);
    StartSequence(interstitial(1.0f));
}

hw::Sequence LoseUI::interstitial(float delaySec) {
    while (delaySec > 0) {
        delaySec -= engine().clock().deltaTime();
        co_await hw::NextFrame{};
    }
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr || gp->playingLevelId < VOLQ::GameConfig::LevelShowInterAd()) co_return;
    // The placement has a trailing blank: the dashboards know it by that name.
    if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance())
        bridge->ShowInterAds(nullptr, "lose ", false);
}

void LoseUI::Close() {
    delay = 0;
    gameObject().SetActive(false);
}

void LoseUI::_NextLevel() {
    ResultScreens::NextLevel();
}
void LoseUI::_Replay() {
    ResultScreens::Replay();
}
void LoseUI::_Home() {
    ResultScreens::Home();
}
