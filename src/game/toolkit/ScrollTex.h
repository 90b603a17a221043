#pragma once
// ScrollTex: scrolls the texture of the object's sprite renderer with the game clock
// (offset = scroll speed x game time; the texture wraps).
//
// Authored: scrollX, scrollY (texture widths per second).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

class ScrollTex : public hw::ComponentT<ScrollTex> {
  public:
    float scrollX = 0.5f;
    float scrollY = 0.5f;
    hw::Handle<hw::SpriteRenderer> material;
    hw::Vec2 texOffset;

    void Awake() override;
    void Update() override;
};
