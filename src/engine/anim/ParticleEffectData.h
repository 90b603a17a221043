#pragma once
// Authored particle effect, parsed once and shared by every ParticleSystem playing it.
// The JSON format is documented in docs/particles-format.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

struct FloatRange {
    float min = 0, max = 0;
    float Lerp(float t) const { return min + (max - min) * t; }
};

struct ParticleBurst {
    float timeSec = 0;  ///< from the start of each cycle
    int count = 0;
};

struct SizeKey {
    float t = 0;  ///< fraction of the particle's life, 0..1
    float value = 1;
};

struct ColorStop {
    float t = 0;
    Color color;
};

enum class ParticleSpace { Local, World };

struct ParticleEffectData {
    std::string fileName;
    float durationSec = 1;
    bool looping = false;
    std::vector<ParticleBurst> bursts;  ///< sorted by time
    float ratePerSec = 0;
    FloatRange lifetimeSec{1, 1};
    FloatRange startSpeed{1, 1};  ///< units per second
    float directionDeg = 90;      ///< centre of the emission cone (90 = up)
    float spreadDeg = 0;          ///< full angle of the cone
    float emitRadius = 0;         ///< spawn points in a disc of this radius
    Vec2 gravity;                 ///< units per second², in simulation space
    FloatRange startSize{1, 1};   ///< units
    FloatRange startRotationDeg{0, 0};
    FloatRange angularVelocityDeg{0, 0};  ///< degrees per second
    Color startColor;
    std::vector<SizeKey> sizeOverLife;     ///< multiplier keys, sorted; empty = 1
    std::vector<ColorStop> colorOverLife;  ///< multiplier stops, sorted; empty = white
    int maxParticles = 100;
    std::string region;  ///< atlas region drawn for each particle
    ParticleSpace space = ParticleSpace::World;

    float SizeAt(float lifeFraction) const;
    Color ColorAt(float lifeFraction) const;

    /// Parses `text`; on failure returns nullptr and sets `error` to a message naming the
    /// file and the field. Never throws.
    static std::shared_ptr<ParticleEffectData> Parse(std::string_view text,
                                                     std::string_view fileName,
                                                     std::string* error = nullptr);
    static std::shared_ptr<ParticleEffectData> Load(const std::string& path,
                                                    std::string* error = nullptr);
};

}  // namespace hw
