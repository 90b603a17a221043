#include "game/screens/TrySkinSetController.h"

#include "game/gameplay/GamePlay.h"
#include "game/screens/VictoryUI.h"

void TrySkinSetController::Check(const std::function<void()>& finishCallback) {
    GamePlay* gp = GamePlay::instance();
    if (VictoryUI* v = gp != nullptr ? gp->victoryUI.Get() : nullptr) v->SetDelay(true);
    if (finishCallback) finishCallback();
}
