#pragma once
// PetModPopup: the pet-mode popup. Not offered in this build: Check never opens anything.

#include "game/flow/FlowScreens.h"

class PetModPopup : public hw::ComponentT<PetModPopup, StartOffer> {
  public:
    /// True when it opened the popup now.
    bool Check() override { return false; }
};
