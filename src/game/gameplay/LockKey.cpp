#include "game/gameplay/LockKey.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ParticlePool.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/toolkit/ToolkitSupport.h"

void LockKey::Start() {
    GamePlay* gp = GamePlay::instance();
    const Level* level = gp != nullptr ? gp->playingLevel.Get() : nullptr;
    if (level != nullptr) home = hw::Handle<TargetStation>(level->GetTargetStation(color));
}

void LockKey::OnTriggerEnter2D(hw::Component& otherCollider) {
    if (triggered) return;
    const Walker* w = otherCollider.gameObject().GetComponentInParent<Walker>();
    if (w == nullptr || w->color() != color) return;
    triggered = true;
    if (TargetStation* house = home.Get()) house->Unlock();

    GamePlay* gp = GamePlay::instance();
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

    if (SoundManager* sm = SoundManager::instance())
        sm->PlayRndSfx(GamePlay::Data(gp).itemTriggers);
}

void LockKey::RemapReferences(const hw::ReferenceRemap& remap) {
    home = remap.Map(home);
}
