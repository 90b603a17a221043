#pragma once
// NextLevelBtn: leads on to the player's current level of the mode; behind the fade it starts the
// level first, then closes both result screens (the lose screen is open after failing a replayed
// earlier level).

#include "game/toolkit/VButton.h"

class NextLevelBtn : public hw::ComponentT<NextLevelBtn, VButton> {
  public:
    void click() override;
};
