#pragma once
// PetModPopup: the pet-mode popup. Not offered in this build: Check never opens anything.

#include "engine/core/Component.h"

class PetModPopup : public hw::ComponentT<PetModPopup> {
  public:
    /// True when it opened the popup now.
    bool Check() { return false; }
};
