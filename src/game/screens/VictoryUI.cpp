/*
 * Runs the screen that follows a won level, from the choice about an ad to the moment the player
 * can act. Open sets the parts that depend on the mode, then starts the opening directly or hands
 * it to the ad bridge as a callback; both ways end in StartOpening, which replaces an opening
 * still running. The opening advances frame by frame on the engine clock, while the coin payment
 * is a separate timed call. w8 ties the opening to the progress bar, and pendingCollects_ counts
 * payments still due.
 */
#include "game/screens/VictoryUI.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/BridgeController.h"
#include "game/ads/GameConfig.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/CoinManager.h"
#include "game/screens/SkinProcessUI.h"
#include "game/toolkit/Extension.h"

namespace {

void SetShown(const hw::Handle<hw::GameObject>& h, bool shown) {
    if (hw::GameObject* go = h.Get()) go->SetActive(shown);
}

}  // namespace

// Normal level 12 gives "Victory_12" and bonus level 12 gives "Victory_BonusLevel_12".
std::string VictoryUI::PlacementName(bool bonusLevel, int32_t levelId) {
    return std::string("Victory_") + (bonusLevel ? "BonusLevel_" : "") + std::to_string(levelId);
}

// The badge is reached through its text, so the result is null when the text is unset or has no
// parent; callers must check.
hw::GameObject* VictoryUI::Badge() const {
    hw::Text* t = bonusCoinText.Get();
    hw::Transform* parent = t != nullptr ? t->transform().parent() : nullptr;
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

void VictoryUI::Open(bool currentLevel) {
    isCurrentLevel = currentLevel;
    opened_ = true;
    GamePlay* gp = GamePlay::instance();
    const bool normal = gp == nullptr || gp->currentMod == EMod::normal_mod;
    for (const auto& b : sideBtns) SetShown(b, normal);
    if (SkinProcessUI* s = skinProcessUI.Get()) s->gameObject().SetActive(normal);

    GameManager* gm = GameManager::instance();
    const bool bonus = gm != nullptr && gm->userData().isPlayingBonusLevel;
    const int32_t levelId = gp != nullptr ? gp->playingLevelId : 0;
    const std::string name = PlacementName(bonus, levelId);
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (levelId < VOLQ::GameConfig::LevelShowInterAd() || bridge == nullptr) {
        StartOpening(currentLevel, false);
        if (bridge != nullptr) bridge->LogEvent(name);
        return;
    }
    // Asked before the request: showing one restarts the pacing delay.
    const bool hasInter = bridge->CheckInterAd();
    // The callback may outlive this component, so it captures a handle and looks the screen up
    // again when it runs.
    hw::Handle<VictoryUI> self = handle();
    bridge->ShowInterAds(
        [self, currentLevel, hasInter] {
            if (VictoryUI* v = self.Get()) v->StartOpening(currentLevel, hasInter);
        },
        name, false);
}

void VictoryUI::StartOpening(bool currentLevel, bool justShowedInter) {
    openingSeq_.Stop();
    openingSeq_ = StartSequence(opening(currentLevel, justShowedInter));
}

hw::Sequence VictoryUI::opening(bool currentLevel, bool justShowedInter) {
    const hw::Clock& clock = engine().clock();
    // The member itself is counted down and ends at zero or below, so a later opening does not
    // wait unless SetDelay sets it again.
    while (openDelay > 0) {
        openDelay -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    for (const auto& b : optionBtns) SetShown(b, false);

    GamePlay* gp = GamePlay::instance();
    const int32_t collected = gp != nullptr ? gp->collectedCoin : 0;
    hw::GameObject* badge = Badge();
    if (collected <= 0) {
        if (badge != nullptr) badge->SetActive(false);
    } else {
        if (badge != nullptr) badge->SetActive(true);
        if (hw::Text* t = bonusCoinText.Get())
            t->SetText("+" + std::to_string(collected * coinValue));
        hw::Handle<VictoryUI> self = handle();
        // Counted before the call is scheduled, so settled() stays false until the payment has
        // been handed over, even if the sequence ends first.
        ++pendingCollects_;
        Invoke(
            [self, collected] {
                if (VictoryUI* v = self.Get()) {
                    --v->pendingCollects_;
                    v->collectCoin(collected);
                }
            },
            kCollectDelay);
    }
    const bool normal = gp == nullptr || gp->currentMod == EMod::normal_mod;
    if (normal) {
        // Raised before Show, so a bar that calls WaitFinish at once is not overruled and the
        // buttons do not wait forever.
        w8 = true;
        if (SkinProcessUI* s = skinProcessUI.Get())
            s->Show(*this, currentLevel);
        else
            w8 = false;  // no bar to wait for
    }
    SetShown(panel, true);

    float t = kEffectDelay;
    while (t > 0) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    if (hw::ParticleEffect* ps = winPS.Get()) ps->Play();
    if (justShowedInter)
        if (SoundManager* sm = SoundManager::instance())
            sm->PlaySfx(GamePlay::Data(gp).win, 0.3f, 0.8f);

    // The button delay also runs down while the bar is awaited, so the two waits overlap. A bar
    // done after 0.5 s leaves about 0.25 s for the second loop; one that takes 2 s leaves nothing.
    t = kButtonsDelay;
    while (w8) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    while (t > 0) {
        t -= clock.deltaTime();
        co_await hw::NextFrame{};
    }
    for (const auto& b : optionBtns) SetShown(b, true);
}

void VictoryUI::collectCoin(int32_t amount) {
    hw::GameObject* badge = Badge();
    // The coins start from the badge, else from the panel, else from the zero position, so the
    // payment goes ahead without either object.
    hw::Vec3 from{};
    if (badge != nullptr)
        from = badge->transform().position();
    else if (hw::GameObject* p = panel.Get())
        from = p->transform().position();
    PayCoins(amount, coinValue, {from.x, from.y});
    if (badge != nullptr) badge->SetActive(false);
}

bool VictoryUI::panelShown() const {
    hw::GameObject* p = panel.Get();
    return p != nullptr && p->activeSelf();
}

void VictoryUI::Close() {
    opened_ = false;
    openingSeq_.Stop();
    SetShown(panel, false);
}
