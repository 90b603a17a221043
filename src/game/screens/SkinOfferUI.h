#pragma once
// SkinOfferUI: the skin offer; opens on its own cadence. Not offered in this build: Check never
// opens anything.

#include "engine/core/Component.h"

class SkinOfferUI : public hw::ComponentT<SkinOfferUI> {
  public:
    /// True when it opened an offer now.
    bool Check() { return false; }
};
