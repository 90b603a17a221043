/*
 * Passes a tap to GamePlay, or ignores it without one.
 */
#include "game/screens/SkipBtn.h"

#include "game/flow/GamePlay.h"

void SkipBtn::click() {
    if (GamePlay* gp = GamePlay::instance()) gp->SkipCurrenLevel();
}
