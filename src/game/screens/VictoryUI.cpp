#include "game/screens/VictoryUI.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/screens/LoseUI.h"

void VictoryUI::Open(bool currentLevel) {
    isCurrentLevel = currentLevel;
    gameObject().SetActive(true);
}

void VictoryUI::Close() {
    gameObject().SetActive(false);
}

void VictoryUI::_NextLevel() {
    ResultScreens::NextLevel();
}
void VictoryUI::_Replay() {
    ResultScreens::Replay();
}
void VictoryUI::_Home() {
    ResultScreens::Home();
}
