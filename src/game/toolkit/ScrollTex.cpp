/*
 * Computes the offset from total clock time instead of accumulating it, so skipped updates cause
 * no drift.
 */
#include "game/toolkit/ScrollTex.h"

#include "engine/core/Engine.h"

void ScrollTex::Awake() {
    material = hw::Handle<hw::SpriteRenderer>(GetComponent<hw::SpriteRenderer>());
}

void ScrollTex::Update() {
    float t = engine().clock().time();
    texOffset = {scrollX * t, scrollY * t};
    if (hw::SpriteRenderer* r = material.Get()) r->textureOffset = texOffset;
}
