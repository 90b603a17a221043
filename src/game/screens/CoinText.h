#pragma once
// CoinText: the coin counter. While shown it follows the player's balance.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/records/Gen.h"

namespace hw {
class Text;
}

class CoinText : public hw::ComponentT<CoinText> {
  public:
    hw::Handle<hw::Text> text;

    void OnEnable() override;
    void OnDisable() override;

    void refreshCoin();

  private:
    Gen::Token subscription_ = 0;
};
