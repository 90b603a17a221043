#include "game/gameplay/Coin.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ItemTaken.h"

void Coin::OnTriggerEnter2D(hw::Component& otherCollider) {
    (void)otherCollider;
    if (triggered) return;
    triggered = true;
    GamePlay* gp = GamePlay::instance();
    if (gp != nullptr) gp->collectedCoin += 1;
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(gp).collectCoin, 0, kVolume);

    PlayItemTaken(*this, kRiseTime);
}
