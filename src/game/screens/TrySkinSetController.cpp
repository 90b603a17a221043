#include "game/screens/TrySkinSetController.h"

#include "game/flow/GamePlay.h"

void TrySkinSetController::Check(const std::function<void()>& finishCallback) {
    GamePlay* gp = GamePlay::instance();
    if (VictoryScreen* v = gp != nullptr ? gp->victoryUI.Get() : nullptr) v->SetDelay(true);
    if (finishCallback) finishCallback();
}
