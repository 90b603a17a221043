#include "game/screens/LoseUI.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/screens/VictoryUI.h"

void LoseUI::Open(bool currentLevel, float delaySeconds) {
    isCurrentLevel = currentLevel;
    delay = delaySeconds;
    gameObject().SetActive(true);
}

void LoseUI::Close() {
    delay = 0;
    gameObject().SetActive(false);
}

void LoseUI::_NextLevel() {
    ResultScreens::NextLevel();
}
void LoseUI::_Replay() {
    ResultScreens::Replay();
}
void LoseUI::_Home() {
    ResultScreens::Home();
}

namespace {

void CloseBoth(GamePlay& gp) {
    if (VictoryUI* v = gp.victoryUI.Get()) v->Close();
    if (LoseUI* l = gp.loseUI.Get()) l->Close();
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

void ResultScreens::Home() {
    if (GamePlay* gp = GamePlay::instance()) gp->GoHome();
}
