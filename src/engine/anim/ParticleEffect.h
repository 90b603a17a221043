#pragma once
// A particle effect on a GameObject. Plays when its object becomes active; when the effect
// has finished (one-shot, past its duration, no particle left) it deactivates its own object,
// which is how pooled effects go back to their pool. Advanced by the AnimationSystem with
// the engine's seeded generator, so effects repeat with the seed.
//
// Authored fields: effectData, playOnEnable (true), deactivateWhenFinished (true),
// useUnscaledTime (false).

#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"

namespace hw {

class Random;

class ParticleEffect : public ComponentT<ParticleEffect> {
  public:
    std::shared_ptr<const ParticleEffectData> effectData;
    bool playOnEnable = true;
    bool deactivateWhenFinished = true;
    bool useUnscaledTime = false;

    ParticleEffect() = default;
    explicit ParticleEffect(std::shared_ptr<const ParticleEffectData> data)
        : effectData(std::move(data)) {}
    /// Authored fields only; the copy starts with no particles.
    ParticleEffect(const ParticleEffect& o);

    void Awake() override;
    void OnEnable() override;
    /// A hidden effect is reset, so the next activation starts it afresh.
    void OnDisable() override;

    /// Takes new data (stopped and cleared).
    void SetEffectData(std::shared_ptr<const ParticleEffectData> data);
    void Play() { system_.Play(); }
    void Stop() { system_.Stop(); }
    void Clear() { system_.Clear(); }
    bool isAlive() const { return system_.IsAlive(); }
    ParticleSystem& system() { return system_; }
    const ParticleSystem& system() const { return system_; }

    /// One step: follows the object's transform, simulates, and deactivates the object
    /// once finished (when deactivateWhenFinished).
    void Advance(float dt, Random& random);

    /// This frame's particles in world space, oldest first.
    const std::vector<ParticleDrawItem>& UpdateDrawItems();

  private:
    ParticleSystem system_;
    std::vector<ParticleDrawItem> drawItems_;
    bool initialized_ = false;
};

}  // namespace hw
