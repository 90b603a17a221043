/*
 * Runs the lose screen on two separate timers started by Open: a scheduled call that shows the
 * panel and plays the sound, and a sequence that counts down to the ad request.
 */
#include "game/screens/LoseUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/BridgeController.h"
#include "game/ads/GameConfig.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlay.h"

// The panel is found by position, so reordering the children changes which object is shown and
// hidden.
hw::GameObject* LoseUI::Panel() const {
    hw::Transform* child = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    return child != nullptr ? &child->gameObject() : nullptr;
}

bool LoseUI::panelShown() const {
    hw::GameObject* p = Panel();
    return p != nullptr && p->activeSelf();
}

void LoseUI::Open(bool currentLevel, float delaySeconds) {
    isCurrentLevel = currentLevel;
    opened_ = true;
    if (hw::Button* b = skipBtn.Get()) b->SetInteractable(currentLevel);
    if (hw::Button* b = nextBtn.Get()) b->gameObject().SetActive(!currentLevel);
    if (hw::Image* block = blockRayImage.Get()) block->SetEnabled(true);
    // A second Open before the panel shows replaces the pending call, so only the newest delay
    // counts.
    if (openCall_ != 0) CancelInvoke(openCall_);
    openCall_ = Invoke(&LoseUI::open, delaySeconds);
    StartSequence(showInter(kInterDelay));
}

void LoseUI::open() {
    // Cleared first because zero means no call is pending: settled() reads it, and Close must not
    // cancel a call that has already run.
    openCall_ = 0;
    if (hw::GameObject* p = Panel()) p->SetActive(true);
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(GamePlay::instance()).lose, kSoundDelay, 0.8f);
}

hw::Sequence LoseUI::showInter(float delay) {
    const hw::Clock& clock = engine().clock();
    // Each pass takes off the frame's time, then waits a frame: at 0.25 s a frame, a delay of 1 s
    // ends after four.
    while (delay > 0) {
        delay -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    GamePlay* gp = GamePlay::instance();
    const int32_t levelId = gp != nullptr ? gp->playingLevelId : 0;
    // The configured level itself is included: at 5, id 4 stops here and id 5 asks for the ad.
    if (levelId < VOLQ::GameConfig::LevelShowInterAd()) co_return;
    if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance())
        bridge->ShowInterAds(nullptr, kInterPlacement, false);
}

void LoseUI::Close() {
    // A panel still waiting its delay would otherwise show over the next level.
    if (openCall_ != 0) CancelInvoke(openCall_);
    openCall_ = 0;
    opened_ = false;
    if (hw::Image* block = blockRayImage.Get()) block->SetEnabled(false);
    if (hw::GameObject* p = Panel()) p->SetActive(false);
}
