/*
 * Starts the current level and closes the result screens in a callback handed to the fade, which
 * looks up GamePlay only then.
 */
#include "game/screens/NextLevelBtn.h"

#include "game/flow/GamePlay.h"
#include "game/screens/ResultScreenClose.h"
#include "game/screens/SceneFade.h"

void NextLevelBtn::click() {
    BehindFade(0.5f, 0.3f, [] {
        GamePlay* gp = GamePlay::instance();
        if (gp == nullptr) return;
        gp->PlayCurrent();
        CloseResultScreens(*gp);
    });
}
