#pragma once
// Coin: a coin lying on the way. The first collider to enter it (a walker, as the level's
// layers decide) collects it once for the level's reward (GamePlay::collectedCoin, paid out by
// the victory screen); the coin then flies up and hides.
//
// Needs a trigger collider on its object.

#include "engine/core/Component.h"

class Coin : public hw::ComponentT<Coin> {
  public:
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kVolume = 0.8f;

    bool triggered = false;

    void OnTriggerEnter2D(hw::Component& otherCollider) override;
};
