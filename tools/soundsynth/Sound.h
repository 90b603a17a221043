#pragma once
// A finished sound and how it is stored.

#include <filesystem>
#include <string>
#include <vector>

namespace soundsynth {

struct Sound {
    std::string name;  // file stem: the configuration field, plus "_N" for arrays
    int channels = 1;
    bool loop = false;           // rendered so that its end joins its start
    std::vector<float> samples;  // interleaved, -1..1
};

/// libsndfile's encoding quality (0 .. 1). 0.5 (about 110 kbit/s stereo) is transparent for
/// these synthetic timbres and keeps the encoder fast enough for a build step; the web build
/// asks for less, to download less.
inline constexpr double kDefaultQuality = 0.5;

/// Writes `sound` as Ogg Vorbis at `dir/<name>.ogg`. The file is written under a
/// temporary name and renamed, so an interrupted build never leaves a truncated
/// asset that looks finished. Returns false and fills `error` on failure.
bool WriteOgg(const std::filesystem::path& dir, const Sound& sound, std::string* error,
              double quality = kDefaultQuality);

}  // namespace soundsynth
