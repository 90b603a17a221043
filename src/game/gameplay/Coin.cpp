#include "game/gameplay/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/ParticlePool.h"
#include "game/toolkit/ToolkitSupport.h"

void Coin::OnTriggerEnter2D(hw::Component& otherCollider) {
    (void)otherCollider;
    if (triggered) return;
    triggered = true;
    GamePlay* gp = GamePlay::instance();
    if (gp != nullptr) gp->collectedCoin += 1;
    if (SoundManager* sm = SoundManager::instance())
        sm->PlaySfx(GamePlay::Data(gp).collectCoin, 0, kVolume);

    hw::Vec3 at = transform().position();
    if (ParticlePool* pool = gp != nullptr ? gp->takeItemPSPool.Get() : nullptr)
        if (hw::ParticleEffect* fx = pool->GetEntity()) {
            fx->transform().SetPosition(at);
            fx->gameObject().SetActive(true);
            fx->Play();
        }

    hw::Vec3 up{at.x, at.y + 1, at.z};
    hw::Handle<hw::GameObject> self = gameObject().handle();
    if (hw::TweenSystem* tw = toolkit::Tweens()) {
        tw->TweenPosition(hw::Handle<hw::Transform>(&transform()), up, kRiseTime)
            .SetEase(hw::Ease::OutBack)
            .OnComplete([self] {
                if (hw::GameObject* go = self.Get()) go->SetActive(false);
            });
    } else {
        transform().SetPosition(up);
        gameObject().SetActive(false);
    }
}
