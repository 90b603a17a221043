#pragma once
// RateGame: the store-rating prompt. Not asked in this build: CheckRate never opens it.

#include "game/data/RatingPrompt.h"

class RateGame : public hw::ComponentT<RateGame, RatingPrompt> {
  public:
    /// True when it opened the rating prompt now.
    bool CheckRate() override { return false; }
};
