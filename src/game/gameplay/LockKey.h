#pragma once
// LockKey: a key of one colour lying on the way. The first walker of that colour to touch it
// unlocks the house of that colour, so the walkers behind it can enter; walkers of other
// colours pass it by and leave it for the right one. The key then flies up and hides.
//
// Authored: color. Needs a trigger collider on its object.

#include "engine/core/Component.h"
#include "game/gameplay/EColor.h"

class TargetStation;

class LockKey : public hw::ComponentT<LockKey> {
  public:
    static constexpr float kRiseTime = 0.2f;

    EColor color = EColor::blue;
    hw::Handle<TargetStation> home;
    bool triggered = false;

    void Start() override;
    void OnTriggerEnter2D(hw::Component& otherCollider) override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;
};
