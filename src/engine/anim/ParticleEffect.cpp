/*
 * Ties a particle simulation to its game object: enabling places the emitter and may start
 * playback, disabling stops it and discards the particles. Advance steps the simulation and
 * UpdateDrawItems collects the result; both refresh the emitter transform first, so the system
 * works from the object's current placement. The draw list is one buffer reused by each
 * collection, so a returned reference does not keep an older frame.
 */
#include "engine/anim/ParticleEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace hw {

namespace {

/// The engine's generator returns [0, 1] with 1 included; particles want [0, 1).
class EngineRandom01 : public ParticleRandom {
  public:
    explicit EngineRandom01(Random& r) : r_(r) {}
    // A draw of exactly 1 becomes 0.99999994, the largest float below 1.
    float Next01() override { return std::min(r_.Value(), 0.99999994f); }

  private:
    Random& r_;
};

}  // namespace

// initialized_ stays false in the copy, so its own Awake passes the data to its own system.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : ComponentT(o),
      effectData(o.effectData),
      playOnEnable(o.playOnEnable),
      deactivateWhenFinished(o.deactivateWhenFinished),
      useUnscaledTime(o.useUnscaledTime) {}

void ParticleEffect::Awake() {
    // Data already given through SetEffectData is not set a second time, which would stop and
    // clear the effect.
    if (!initialized_) SetEffectData(effectData);
}

void ParticleEffect::SetEffectData(std::shared_ptr<const ParticleEffectData> data) {
    initialized_ = true;
    effectData = std::move(data);
    system_.SetData(effectData);
    drawItems_.clear();
    if (effectData) drawItems_.reserve(static_cast<size_t>(effectData->maxParticles));
}

void ParticleEffect::OnEnable() {
    system_.SetEmitterTransform(transform().localToWorldMatrix());
    if (playOnEnable) system_.Play();
}

void ParticleEffect::OnDisable() {
    system_.Stop();
    system_.Clear();
}

void ParticleEffect::Advance(float dt, Random& random) {
    EngineRandom01 random01(random);
    system_.SetEmitterTransform(transform().localToWorldMatrix());
    system_.Update(dt, random01);
    if (deactivateWhenFinished && system_.IsFinished()) gameObject().SetActive(false);
}

const std::vector<ParticleDrawItem>& ParticleEffect::UpdateDrawItems() {
    system_.SetEmitterTransform(transform().localToWorldMatrix());
    system_.CollectDrawItems(drawItems_);
    return drawItems_;
}

}  // namespace hw
