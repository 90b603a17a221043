#pragma once
// Rigidbody2D: marks its object as one body made of the colliders on it and on its
// descendants (up to the next Rigidbody2D). Nothing is simulated; the mark decides who hears
// trigger callbacks: a collider's own object and the object of its body, so a wake-up area on
// a child object reports to the creature that carries the body.
//
// Authored fields: isKinematic (default true; bodies are moved by their transform).

#include "engine/core/Component.h"

namespace hw {

class Rigidbody2D final : public ComponentT<Rigidbody2D> {
  public:
    bool isKinematic = true;
};

}  // namespace hw
