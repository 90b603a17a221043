#pragma once
// OpenSlotMachineBtn: the home screen's slot-machine button. It hides itself on its first frame if
// the machine has nothing left to win (the machine hides it later when the last set is won).
//
// Authored: slotMachine.

#include "engine/core/Handle.h"
#include "game/toolkit/VButton.h"

class SlotMachine;

class OpenSlotMachineBtn : public hw::ComponentT<OpenSlotMachineBtn, VButton> {
  public:
    hw::Handle<SlotMachine> slotMachine;

    void Start() override;
    void click() override;
};
