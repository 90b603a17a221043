#pragma once
// Background music: three stereo loops of over a minute, each with its own
// key, tempo, groove and instruments, composed from a fixed seed.

#include "Sound.h"

namespace soundsynth {

constexpr int kMusicTracks = 3;

/// Track `index` (0..kMusicTracks-1), named "music_<index>". Its end joins its
/// start: every note tail and echo that runs past the end rings into the start.
Sound MakeMusic(int index);

}  // namespace soundsynth
