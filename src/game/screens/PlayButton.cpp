/*
 * Selects normal mode at once, then starts the level behind the fade, looking GamePlay up again
 * when the callback runs.
 */
#include "game/screens/PlayButton.h"

#include "game/flow/GamePlay.h"
#include "game/screens/SceneFade.h"

void PlayButton::_click() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    gp->SetMod(EMod::normal_mod);
    BehindFade(0.5f, 0.5f, [] {
        GamePlay* g = GamePlay::instance();
        if (g == nullptr) return;
        g->OpenHoneUI(false, false);
        g->PlayCurrent();
    });
}
