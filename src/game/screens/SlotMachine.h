#pragma once
// SlotMachine: the coin-paid spin. Not built yet: Open only counts the request, so the start
// cadence that leads to it can be seen.

#include "game/flow/FlowScreens.h"

class SlotMachine : public hw::ComponentT<SlotMachine, SlotMachineScreen> {
  public:
    int openRequests = 0;
    /// Set when a skin left the machine's prizes (claimed elsewhere): its next opening deals
    /// the ring anew. Stand-in until the machine is built: only the flag is kept.
    bool need2Refresh = false;
    void Open() override { ++openRequests; }
    void NeedToRefresh() override { need2Refresh = true; }
};
