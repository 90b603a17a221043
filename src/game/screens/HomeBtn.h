#pragma once
// HomeBtn: back to the home screen (the controller runs its own fade).

#include "game/toolkit/VButton.h"

class HomeBtn : public hw::ComponentT<HomeBtn, VButton> {
  public:
    void click() override;
};
