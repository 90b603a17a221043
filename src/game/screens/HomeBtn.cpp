/*
 * Passes a press on to GoHome; without a GamePlay nothing happens.
 */
#include "game/screens/HomeBtn.h"

#include "game/flow/GamePlay.h"

void HomeBtn::click() {
    if (GamePlay* gp = GamePlay::instance()) gp->GoHome();
}
