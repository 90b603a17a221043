#pragma once
// SkinOfferUI: the skin offer at a level's start. Every `skinOfferSpace` eligible starts (the
// count restarts whether or not an offer follows, and at every app start) it offers as many
// not-yet-owned skin sets as it has buttons, drawn from its authored list in that list's order;
// with too few left it offers nothing. The panel is this component's object.
//
// Authored: allOfferSkinSetIds, offerBtns (their number is how many are offered at once).

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/flow/FlowScreens.h"

class SkinOfferBtn;

class SkinOfferUI : public hw::ComponentT<SkinOfferUI, StartOffer> {
  public:
    std::vector<int32_t> allOfferSkinSetIds;
    std::vector<hw::Handle<SkinOfferBtn>> offerBtns;

    /// Level starts since the last offer decision (not stored).
    int32_t checkCount = 0;

    void Awake() override;
    /// True when it opened an offer now (the start's slot machine then waits).
    bool Check() override;
    void _Close();

  private:
    void Adopt();
};
