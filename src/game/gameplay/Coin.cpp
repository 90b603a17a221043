/*
 * Turns the first trigger contact into one collected coin, a sound and the rise.
 */
#include "game/gameplay/Coin.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/ItemTaken.h"

void Coin::OnTriggerEnter2D(hw::Component& otherCollider) {
    (void)otherCollider;
    if (triggered) return;
    // Set before the effects and not reset here, so a second collider during the 0.3 s rise adds
    // nothing.
    triggered = true;
    PlayContext* gp = PlayContext::current();
    if (gp != nullptr) gp->CollectCoin(1);
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(PlayContext::Data(gp).collectCoin, 0, kVolume);

    PlayItemTaken(*this, kRiseTime);
}
