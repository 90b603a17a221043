#pragma once
// Hint: one hint line of a level, in the colour of the crowd it helps. The level closes the
// hint of a colour once that colour's line is accepted; the line itself (points, look) is
// built by the obstacle and hint code.
//
// Authored: color.

#include "engine/core/Component.h"
#include "game/gameplay/EColor.h"

class Hint : public hw::ComponentT<Hint> {
  public:
    EColor color = EColor::blue;
};
