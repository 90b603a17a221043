#include "game/screens/VictoryUI.h"

#include "engine/core/GameObject.h"
#include "game/flow/ResultScreens.h"

void VictoryUI::Open(bool currentLevel) {
    isCurrentLevel = currentLevel;
    opened_ = true;
    CancelInvoke();
    // Scheduled calls run while the panel's object is still hidden.
    if (openDelay > 0)
        Invoke(&VictoryUI::Show, openDelay);
    else
        Show();
}

void VictoryUI::Show() {
    if (opened_) gameObject().SetActive(true);
}

void VictoryUI::Close() {
    opened_ = false;
    CancelInvoke();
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
