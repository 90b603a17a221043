/*
 * Opens the popup once and remembers that in a preference key, whose presence is tested and not
 * its value.
 */
#include "game/screens/PetModPopup.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/data/records/UserData.h"
#include "game/flow/GamePlay.h"
#include "game/screens/PetModEntry.h"
#include "game/toolkit/Services.h"

bool PetModPopup::petModCheck() {
    return Services::prefs != nullptr && Services::prefs->HasKey(kCheckedKey);
}

void PetModPopup::petModCheck(bool value) {
    // Without a preference store nothing is remembered, and the popup counts as not yet shown.
    if (Services::prefs == nullptr) return;
    if (value)
        Services::prefs->SetInt(kCheckedKey, 1);
    else
        Services::prefs->DeleteKey(kCheckedKey);
}

bool PetModPopup::Check() {
    GamePlay* gp = GamePlay::instance();
    // Until the controller has its record the answer is false and the key stays unset, so a later
    // call can still open the popup.
    if (petModCheck() || gp == nullptr || gp->userData == nullptr) return false;
    if (gp->userData->currentLevelId < GamePlay::Data(gp).levelUnlockPetMod) return false;
    gameObject().SetActive(true);
    // Marked on opening, so closing the popup without playing also uses up its one showing.
    petModCheck(true);
    return true;
}

void PetModPopup::_playPetMod() {
    hw::Handle<PetModPopup> self = handle();
    EnterPetMode([self] {
        if (PetModPopup* p = self.Get()) p->gameObject().SetActive(false);
    });
}

void PetModPopup::_close() {
    gameObject().SetActive(false);
}
