#pragma once
// SkipBtn: skips the level (a rewarded video first when it is the player's current level).

#include "game/toolkit/VButton.h"

class SkipBtn : public hw::ComponentT<SkipBtn, VButton> {
  public:
    void click() override;
};
