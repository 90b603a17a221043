#pragma once
// ShopBtn: the home screen's shop button; opens the shop the controller is wired to. The
// button's new-item dot is the shop's `notifiObj`.

#include "game/toolkit/VButton.h"

class ShopBtn : public hw::ComponentT<ShopBtn, VButton> {
  protected:
    void click() override;
};
