#pragma once
// SlotMachine: the coin-paid spin. Not built yet: Open only counts the request, so the start
// cadence that leads to it can be seen.

#include "game/flow/FlowScreens.h"

class SlotMachine : public hw::ComponentT<SlotMachine, SlotMachineScreen> {
  public:
    int openRequests = 0;
    void Open() override { ++openRequests; }
};
