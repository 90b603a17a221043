#pragma once
// ReplayBtn: replays the level just played. The level stops at once (walkers and their walking
// sound), before the fade covers the screen; behind it the level restarts, then both result screens
// close.

#include "game/toolkit/VButton.h"

class ReplayBtn : public hw::ComponentT<ReplayBtn, VButton> {
  public:
    void click() override;
};
