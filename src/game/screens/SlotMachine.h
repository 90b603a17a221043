#pragma once
// SlotMachine: the coin-paid spin. Not built yet: Open only counts the request, so the start
// cadence that leads to it can be seen.

#include "engine/core/Component.h"

class SlotMachine : public hw::ComponentT<SlotMachine> {
  public:
    int openRequests = 0;
    void Open() { ++openRequests; }
};
