/*
 * Stops the level before the fade, then restarts under full cover, where GamePlay is looked up
 * again because it may be gone by then.
 */
#include "game/screens/ReplayBtn.h"

#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/screens/ResultScreenClose.h"
#include "game/screens/SceneFade.h"

void ReplayBtn::click() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    if (Level* level = gp->playingLevel.Get()) level->Done();
    BehindFade(0.5f, 0.3f, [] {
        GamePlay* g = GamePlay::instance();
        if (g == nullptr) return;
        g->Replay(false);
        CloseResultScreens(*g);
    });
}
