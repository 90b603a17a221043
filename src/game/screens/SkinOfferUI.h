#pragma once
// SkinOfferUI: the skin offer; opens on its own cadence. Not offered in this build: Check never
// opens anything.

#include "game/flow/FlowScreens.h"

class SkinOfferUI : public hw::ComponentT<SkinOfferUI, StartOffer> {
  public:
    /// True when it opened an offer now.
    bool Check() override { return false; }
};
