/*
 * Closes whichever result screens exist; a missing one is skipped.
 */
#include "game/screens/ResultScreenClose.h"

#include "game/flow/GamePlay.h"

void CloseResultScreens(GamePlay& gp) {
    if (VictoryScreen* v = gp.victoryUI.Get()) v->Close();
    if (LoseScreen* l = gp.loseUI.Get()) l->Close();
}
