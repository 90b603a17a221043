#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace hw {

namespace {
// A step many cycles long (a very short looping effect after a long pause) would
// otherwise spin here; emitting more than this many cycles at once shows nothing useful.
constexpr int kMaxCyclesPerUpdate = 8;
}  // namespace

void ParticleSystem::SetData(std::shared_ptr<const ParticleEffectData> data) {
    data_ = std::move(data);
    particles_.clear();
    particles_.shrink_to_fit();
    if (data_) particles_.reserve(static_cast<size_t>(std::max(0, data_->maxParticles)));
    emitting_ = false;
    played_ = false;
    timeSec_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Play() {
    if (!data_ || emitting_) return;
    timeSec_ = 0;
    rateCarry_ = 0;
    emitting_ = true;
    played_ = true;
}

void ParticleSystem::Update(float dt, ParticleRandom& random) {
    if (!data_) return;
    const ParticleEffectData& d = *data_;
    dt = std::max(0.0f, dt);

    // Age and move; compact in place so the draw order stays oldest first.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.ageSec += dt;
        if (p.ageSec >= p.lifetimeSec) continue;
        p.velocity += d.gravity * dt;
        p.position += p.velocity * dt;
        p.rotationDeg += p.angularVelocityDeg * dt;
        float f = p.ageSec / p.lifetimeSec;
        p.size = p.startSize * d.SizeAt(f);
        p.color = d.startColor * d.ColorAt(f);
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Emission, split at cycle ends so each cycle's bursts fire once.
    float remaining = dt;
    for (int cycle = 0; emitting_ && remaining > 0 && cycle < kMaxCyclesPerUpdate; ++cycle) {
        float end = std::min(timeSec_ + remaining, d.durationSec);
        EmitSpan(timeSec_, end, random);
        remaining -= end - timeSec_;
        timeSec_ = end;
        if (timeSec_ >= d.durationSec) {
            if (d.looping) {
                timeSec_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::EmitSpan(float from, float to, ParticleRandom& random) {
    const ParticleEffectData& d = *data_;
    // Bursts fire in [from, to); the step that reaches the end of the cycle also takes a
    // burst authored exactly at the end, so every burst fires once per cycle.
    bool lastStep = to >= d.durationSec;
    int count = 0;
    for (const ParticleBurst& b : d.bursts) {
        if (b.timeSec >= from && (b.timeSec < to || (lastStep && b.timeSec <= to)))
            count += b.count;
    }
    rateCarry_ += d.ratePerSec * (to - from);
    int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Spawn(count + fromRate, random);
}

void ParticleSystem::Spawn(int count, ParticleRandom& random) {
    const ParticleEffectData& d = *data_;
    int room = d.maxParticles - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = (d.directionDeg + (random.Next01() - 0.5f) * d.spreadDeg) * kDeg2Rad;
        float speed = d.startSpeed.Lerp(random.Next01());
        Vec2 pos;
        if (d.emitRadius > 0) {
            // sqrt keeps the points evenly spread over the disc rather than bunched at its centre.
            float r = d.emitRadius * std::sqrt(random.Next01());
            float a = random.Next01() * 2 * kPi;
            pos = {r * std::cos(a), r * std::sin(a)};
        }
        Vec2 vel{std::cos(angle) * speed, std::sin(angle) * speed};
        if (d.space == ParticleSpace::World) {
            pos = emitter_.Apply(pos);
            vel = emitter_.ApplyVector(vel);
        }
        p.position = pos;
        p.velocity = vel;
        p.lifetimeSec = d.lifetimeSec.Lerp(random.Next01());
        p.startSize = d.startSize.Lerp(random.Next01());
        p.rotationDeg = d.startRotationDeg.Lerp(random.Next01());
        p.angularVelocityDeg = d.angularVelocityDeg.Lerp(random.Next01());
        p.size = p.startSize * d.SizeAt(0);
        p.color = d.startColor * d.ColorAt(0);
        particles_.push_back(p);
    }
}

void ParticleSystem::CollectDrawItems(std::vector<ParticleDrawItem>& out) const {
    out.clear();
    bool local = data_ && data_->space == ParticleSpace::Local;
    float scale = local ? std::fabs(emitter_.Scale().x) : 1.0f;
    float turn = local ? emitter_.RotationDeg() : 0.0f;
    for (const Particle& p : particles_) {
        ParticleDrawItem& item = out.emplace_back();
        item.position = local ? emitter_.Apply(p.position) : p.position;
        item.size = p.size * scale;
        item.rotationDeg = p.rotationDeg + turn;
        item.color = p.color;
    }
}

}  // namespace hw
