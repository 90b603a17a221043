#pragma once
// FlyCoin: one coin of a coin flight. It flies to a target and pays its value into the
// player's balance as it lands, then goes back to its pool (it deactivates itself).

#include <functional>

#include "engine/core/Component.h"

namespace hw {
class GameObject;
}

class FlyCoin : public hw::ComponentT<FlyCoin> {
  public:
    /// Seconds a coin takes from where it is to the target.
    static constexpr float kFlightSeconds = 0.8f;

    /// Reads the target's position now (a moving target is not followed), flies there with a
    /// slow start and fast arrival, then pays `coinValue` (unsaved), calls `callback` and
    /// deactivates. Without a target the coin lands where it is, after the same time.
    void flyTo(hw::GameObject* target, int coinValue, std::function<void()> callback = {});

  private:
    void Land(int coinValue, const std::function<void()>& callback);
};
