#pragma once
// ChooseSkinPetModUI: the pet-skin choice of pet mode. Not offered in this build: Check never opens
// anything.

#include "game/flow/FlowScreens.h"

class ChooseSkinPetModUI : public hw::ComponentT<ChooseSkinPetModUI, StartOffer> {
  public:
    /// True when it opened the choice now.
    bool Check() override { return false; }
};
