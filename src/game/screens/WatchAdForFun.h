#pragma once
// WatchAdForFun: a voluntary rewarded video that grants nothing.

#include "game/toolkit/VButton.h"

class WatchAdForFun : public hw::ComponentT<WatchAdForFun, VButton> {
  public:
    void click() override;
};
