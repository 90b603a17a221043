#pragma once
// HintBtn: reveals the level's hint after a rewarded video.

#include "game/toolkit/VButton.h"

class HintBtn : public hw::ComponentT<HintBtn, VButton> {
  public:
    void click() override;
};
