/*
 * Enters pet mode on a press when it is open to the player, and otherwise shows a warning that a
 * timed sequence hides again.
 */
#include "game/screens/PetModBtn.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GamePlay.h"
#include "game/screens/PetModEntry.h"

namespace {

void SetShown(const hw::Handle<hw::GameObject>& h, bool on) {
    if (hw::GameObject* go = h.Get()) go->SetActive(on);
}

}  // namespace

void PetModBtn::OnEnable() {
    // The lock tells the level rule even when recording lets the press through.
    SetShown(lockObj, !PetModeUnlocked());
    SetShown(warningObj, false);
}

void PetModBtn::click() {
    if (PetModeOpenToPlayer()) {
        warningSeq_.Stop();
        SetShown(warningObj, false);
        EnterPetMode();
        return;
    }
    if (hw::Text* t = petModeText.Get())
        t->SetText(std::to_string(GamePlay::Data(GamePlay::instance()).levelUnlockPetMod));
    SetShown(warningObj, true);
    // The earlier timer must go first: with 2 s set, a second press after 1.5 s would otherwise
    // lose its warning 0.5 s later.
    warningSeq_.Stop();
    warningSeq_ = StartSequence(hideWarning());
}

hw::Sequence PetModBtn::hideWarning() {
    co_await hw::WaitSeconds(warningSeconds);
    SetShown(warningObj, false);
}
