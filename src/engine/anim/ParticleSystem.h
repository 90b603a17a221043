#pragma once
// One running instance of a ParticleEffectData: emission clock, bursts, and a particle
// array of fixed capacity (maxParticles), so updates never allocate.

#include <memory>
#include <span>
#include <vector>

#include "engine/anim/ParticleEffectData.h"
#include "engine/core/Math.h"

namespace hw {

/// Source of uniform values in [0, 1). The effect component adapts the engine's seeded
/// generator to it, so particle motion repeats with the seed.
class ParticleRandom {
  public:
    virtual ~ParticleRandom() = default;
    virtual float Next01() = 0;
};

struct Particle {
    Vec2 position;  ///< in simulation space (world, or the emitter's local space)
    Vec2 velocity;
    float ageSec = 0, lifetimeSec = 1;
    float startSize = 1, size = 1;
    float rotationDeg = 0, angularVelocityDeg = 0;
    Color color;  ///< current colour (start colour * colour over life)
};

/// A particle as the renderer draws it: a square of `size` centred on `position` (world).
struct ParticleDrawItem {
    Vec2 position;
    float size = 1;
    float rotationDeg = 0;
    Color color;
};

class ParticleSystem {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(std::shared_ptr<const ParticleEffectData> data) {
        SetData(std::move(data));
    }
    /// Stops and clears; reserves room for the effect's maxParticles.
    void SetData(std::shared_ptr<const ParticleEffectData> data);
    const std::shared_ptr<const ParticleEffectData>& Data() const { return data_; }

    /// Starts emitting from the beginning of the duration. No effect while already emitting.
    void Play();
    /// Stops emitting; live particles run out their lives.
    void Stop() { emitting_ = false; }
    /// Removes every live particle (emission state unchanged).
    void Clear() { particles_.clear(); }

    /// Ages, moves and removes particles, then emits what the clock asks for.
    void Update(float dt, ParticleRandom& random);

    /// Where the emitter is: particles spawn here; in local space they also follow it.
    void SetEmitterTransform(const Mat2D& m) { emitter_ = m; }
    const Mat2D& EmitterTransform() const { return emitter_; }

    bool IsEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    /// Played, done emitting (a non-looping effect past its duration, or stopped) and no
    /// particle left: the owner may deactivate the effect.
    bool IsFinished() const { return played_ && !IsAlive(); }
    float Time() const { return timeSec_; }

    std::span<const Particle> Particles() const { return particles_; }
    /// Replaces `out` with the particles in world space, oldest first.
    void CollectDrawItems(std::vector<ParticleDrawItem>& out) const;

  private:
    void EmitSpan(float from, float to, ParticleRandom& random);
    void Spawn(int count, ParticleRandom& random);

    std::shared_ptr<const ParticleEffectData> data_;
    std::vector<Particle> particles_;  ///< capacity fixed at SetData
    Mat2D emitter_;
    float timeSec_ = 0;    ///< within the current cycle
    float rateCarry_ = 0;  ///< fractional particles owed by the rate
    bool emitting_ = false;
    bool played_ = false;
};

}  // namespace hw
