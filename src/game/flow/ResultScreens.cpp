/*
 * Carries out the result screens' buttons on the current GamePlay and does nothing when there is
 * none.
 */
#include "game/flow/ResultScreens.h"

#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"

namespace {

// Either handle may be null, so each screen is closed independently of the other.
void CloseBoth(GamePlay& gp) {
    if (VictoryScreen* v = gp.victoryUI.Get()) v->Close();
    if (LoseScreen* l = gp.loseUI.Get()) l->Close();
}

}  // namespace

void ResultScreens::NextLevel() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    gp->PlayCurrent();
    CloseBoth(*gp);
}

void ResultScreens::Replay() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    if (Level* level = gp->playingLevel.Get()) level->Done();
    gp->Replay(false);
    CloseBoth(*gp);
}

// Unlike the other two, closes no screen itself.
void ResultScreens::Home() {
    if (GamePlay* gp = GamePlay::instance()) gp->GoHome();
}
