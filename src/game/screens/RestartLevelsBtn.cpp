/*
 * Restarts the current mode's level list once the rewarded video is earned.
 */
#include "game/screens/RestartLevelsBtn.h"

#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/screens/RewardedFor.h"
#include "game/screens/SceneFade.h"

void RestartLevelsBtn::click() {
    // Capturing `this` works because ShowRewardedFor checks the owner's handle before calling.
    ShowRewardedFor(*this, [this] { restart(); }, kPlacement);
}

void RestartLevelsBtn::restart() {
    GamePlay* gp = GamePlay::instance();
    if (gp == nullptr) return;
    if (Level* level = gp->playingLevel.Get()) level->Done();
    BehindFade(0.5f, 0.3f, [] {
        if (GamePlay* g = GamePlay::instance()) g->ReplayFromBegin();
    });
}
