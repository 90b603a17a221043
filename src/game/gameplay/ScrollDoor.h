#pragma once
// ScrollDoor: a door with a switch. The first collider to enter the switch's trigger area (a
// walker of any colour, in practice) presses it, and the door rolls up into its top edge at
// 8 units per second; its collider shrinks with the picture. The closed door's collider is an
// obstacle on the trap layer, not a wall: lines may cross it, walkers that meet it die.
//
// Layout: the ScrollDoor object carries a Rigidbody2D so that the switch's trigger (on a
// child) reports here; the door picture and its box sit on a child whose origin is the door's
// top edge; the box is kept centred half the door's height below that origin.
//
// Authored: scrollSpr, box, switcher, switcherOnSpr.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class ScrollDoor : public hw::ComponentT<ScrollDoor> {
  public:
    /// Units of door height rolled up per second.
    static constexpr float kOpenSpeed = 8.0f;

    hw::Handle<hw::SpriteRenderer> scrollSpr;
    hw::Handle<hw::BoxCollider2D> box;
    hw::Handle<hw::SpriteRenderer> switcher;
    hw::Sprite switcherOnSpr;
    hw::Vec2 size;
    bool triggered = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(hw::Component& otherCollider) override;

  private:
    void ApplySize();
};
