#pragma once
// RateGame: the store-rating prompt. Not asked in this build: CheckRate never opens it.

#include "engine/core/Component.h"

class RateGame : public hw::ComponentT<RateGame> {
  public:
    /// True when it opened the rating prompt now.
    bool CheckRate() { return false; }
};
