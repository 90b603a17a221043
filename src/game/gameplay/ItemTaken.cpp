/*
 * Plays the pooled pickup effect where the item stands, then lifts the item and hides it; without
 * a controller, pool or free effect only the effect is left out.
 */
#include "game/gameplay/ItemTaken.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/ParticlePool.h"
#include "game/toolkit/ToolkitSupport.h"

void PlayItemTaken(hw::Component& item, float riseSec) {
    PlayContext* gp = PlayContext::current();
    hw::Transform& t = item.transform();
    hw::Vec3 at = t.position();
    if (ParticlePool* pool = gp != nullptr ? gp->takeItemEffects() : nullptr)
        if (hw::ParticleEffect* fx = pool->GetEntity()) {
            // Placed before it is activated and played, so it starts at the item.
            fx->transform().SetPosition(at);
            fx->gameObject().SetActive(true);
            fx->Play();
        }

    hw::Vec3 up{at.x, at.y + 1, at.z};
    // The tween may outlast the item; the handle then gives null.
    hw::Handle<hw::GameObject> self = item.gameObject().handle();
    toolkit::Tweens()
        .TweenPosition(hw::Handle<hw::Transform>(&t), up, riseSec)
        .SetEase(hw::Ease::OutBack)
        .OnComplete([self] {
            if (hw::GameObject* go = self.Get()) go->SetActive(false);
        });
}
