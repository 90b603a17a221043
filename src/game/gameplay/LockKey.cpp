/*
 * Links a key to the house of its own colour at start, then reacts to a single touch by unlocking
 * that house, playing the taken effect and a random item sound.
 */
#include "game/gameplay/LockKey.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/ItemTaken.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"

void LockKey::Start() {
    PlayContext* gp = PlayContext::current();
    const Level* level = gp != nullptr ? gp->level() : nullptr;
    // Without a context or level `home` stays empty; a matching touch then still uses up the key
    // but unlocks nothing.
    if (level != nullptr) home = hw::Handle<TargetStation>(level->GetTargetStation(color));
}

void LockKey::OnTriggerEnter2D(hw::Component& otherCollider) {
    if (triggered) return;
    const Walker* w = otherCollider.gameObject().GetComponentInParent<Walker>();
    if (w == nullptr || w->color() != color) return;
    // Latched before the effects, so followers of the same colour do not replay them.
    triggered = true;
    if (TargetStation* house = home.Get()) house->Unlock();

    PlayItemTaken(*this, kRiseTime);
    if (SoundManager* sm = SoundManager::instance())
        sm->PlayRndSfx(PlayContext::CurrentData().itemTriggers);
}

void LockKey::RemapReferences(const hw::ReferenceRemap& remap) {
    home = remap.Map(home);
}
