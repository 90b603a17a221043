#pragma once
// The store-rating prompt as the app object holds it: the prompt itself is a screen above the
// data layer, so the app object keeps it by this interface and the scene wires the screen in.

#include "engine/core/Component.h"

class RatingPrompt : public hw::Component {
  public:
    /// True when it opened the prompt now.
    virtual bool CheckRate() = 0;
};
