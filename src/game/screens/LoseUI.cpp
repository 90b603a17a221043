#include "game/screens/LoseUI.h"

#include "engine/core/GameObject.h"
#include "game/flow/ResultScreens.h"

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
