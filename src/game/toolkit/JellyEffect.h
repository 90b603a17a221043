#pragma once
// JellyEffect: a spring-damper squash of the object's scale. AddForce pushes the x scale;
// every frame (game clock) the spring pulls it back while y follows so that x * y stays the
// rest area, giving squash and stretch.
//
// Authored: springConstant, damping, initDirX (-1 or +1; anything else is turned into the
// nearer sign, with a log line), originScale (zero: the local scale when created).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class JellyEffect : public hw::ComponentT<JellyEffect> {
  public:
    float springConstant = 200;
    float damping = 10;
    int initDirX = 1;
    hw::Vec3 originScale{0, 0, 0};
    hw::Vec3 currentScale;
    float velocity = 0;
    float s = 1;
    float currentForce = 0;
    float acceleration = 0;

    /// velocity += initDirX * force (houses push with 5, the skin bar with 6).
    void AddForce(float force) { velocity += float(initDirX) * force; }

    void Awake() override;
    void Start() override;
    void Update() override;
};
