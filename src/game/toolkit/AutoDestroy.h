#pragma once
// AutoDestroy: each time its object is shown, destroys it (or, with `disable`, only hides it,
// which makes a pooled object idle again) `duration` seconds later on the game clock.
// Authored: duration, disable.

#include "engine/core/Component.h"

class AutoDestroy : public hw::ComponentT<AutoDestroy> {
  public:
    float duration = 1;
    bool disable = false;

    void destroy();
    void OnEnable() override;
};
