/*
 * Opens the controller's shop; without a controller or a ShopUI a press does nothing.
 */
#include "game/screens/ShopBtn.h"

#include "game/flow/GamePlay.h"
#include "game/screens/ShopUI.h"

void ShopBtn::click() {
    GamePlay* gp = GamePlay::instance();
    if (auto* shop = dynamic_cast<ShopUI*>(gp != nullptr ? gp->shopUI.Get() : nullptr))
        shop->_open();
}
