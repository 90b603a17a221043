#pragma once
// ChooseSkinPetModUI: the pet-skin choice of pet mode. Not offered in this build: Check never opens
// anything.

#include "engine/core/Component.h"

class ChooseSkinPetModUI : public hw::ComponentT<ChooseSkinPetModUI> {
  public:
    /// True when it opened the choice now.
    bool Check() { return false; }
};
