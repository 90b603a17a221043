#pragma once
// LevelText: a "Level N" caption. With showCurrentLevel it shows the player's next level each
// time it is shown; otherwise it follows the level being played (empty during a bonus level,
// which carries no number) for as long as it is shown.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/records/Gen.h"

namespace hw {
class Text;
}

class LevelText : public hw::ComponentT<LevelText> {
  public:
    bool showCurrentLevel = false;
    hw::Handle<hw::Text> levelText;

    void OnEnable() override;
    void OnDisable() override;

    void levelInGameChanged();

  private:
    Gen::Token subscription_ = 0;
};
