/*
 * Tells whether pet mode is open and enters it. The mode is set before the fade starts, so the
 * PlayCurrent call in the fade's callback already runs in pet mode.
 */
#include "game/screens/PetModEntry.h"

#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/SceneFade.h"

void EnterPetMode(std::function<void()> alsoAtCover) {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    gp->SetMod(EMod::pet_mod);
    BehindFade(0.5f, 0.5f, [alsoAtCover = std::move(alsoAtCover)] {
        if (alsoAtCover) alsoAtCover();
        // Looked up again because the callback runs later, when the controller may be gone;
        // alsoAtCover has run by then either way.
        GamePlay* g = GamePlay::instance();
        if (g == nullptr) return;
        g->OpenHoneUI(false, false);
        g->PlayCurrent();
    });
}

bool PetModeUnlocked() {
    // The app object's record: the home screen shows before the controller has taken it.
    GameManager* gm = GameManager::instance();
    // Without the app object the level counts as 0, so a positive unlocking level stays locked.
    const int32_t level = gm != nullptr ? gm->userData().currentLevelId : 0;
    return level >= GamePlay::Data(GamePlay::instance()).levelUnlockPetMod;
}

bool PetModeOpenToPlayer() {
    if (PetModeUnlocked()) return true;
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    return bridge != nullptr && bridge->makeVideoQc;
}
