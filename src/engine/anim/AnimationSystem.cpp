#include "engine/anim/AnimationSystem.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"

namespace hw {

void AnimationSystem::Run(Engine& engine) {
    const Clock& clock = engine.clock();
    skeletons_.clear();
    effects_.clear();
    engine.FindObjectsOfType(skeletons_);
    engine.FindObjectsOfType(effects_);
    for (SkeletonAnimation* s : skeletons_) {
        // An earlier listener may have hidden or destroyed it (memory stays until frame end).
        if (!s->isActiveAndEnabled()) continue;
        s->Advance(s->useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
    }
    for (ParticleEffect* e : effects_) {
        if (!e->isActiveAndEnabled()) continue;
        e->Advance(e->useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime(),
                   engine.random());
    }
}

}  // namespace hw
