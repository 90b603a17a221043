/*
 * Passes a press on as Hint(true); without a GamePlay nothing happens.
 */
#include "game/screens/HintBtn.h"

#include "game/flow/GamePlay.h"

void HintBtn::click() {
    if (GamePlay* gp = GamePlay::instance()) gp->Hint(true);
}
