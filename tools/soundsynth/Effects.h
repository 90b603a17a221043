#pragma once
// The game's sound effects: short mono one-shots and the two kinds of loops
// (drawing and footsteps).

#include <vector>

#include "Sound.h"

namespace soundsynth {

/// Every effect, in a fixed order, each rendered from its own fixed seed.
std::vector<Sound> MakeEffects();

}  // namespace soundsynth
