#include "game/screens/OpenSlotMachineBtn.h"

#include "engine/core/GameObject.h"
#include "game/screens/SlotMachine.h"

void OpenSlotMachineBtn::Start() {
    // On its first frame rather than in Awake: hiding an object while it is being activated
    // would not hold.
    if (SlotMachine* m = slotMachine.Get(); m != nullptr && !m->CheckLoad())
        gameObject().SetActive(false);
}

void OpenSlotMachineBtn::click() {
    if (SlotMachine* m = slotMachine.Get()) m->Open();
}
