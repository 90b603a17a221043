#include "game/gameplay/ScrollDoor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"

void ScrollDoor::Start() {
    if (hw::SpriteRenderer* sr = scrollSpr.Get()) {
        size = sr->DrawnSize();
        // The picture hangs from the door's top edge, as the box does, so both shrink upwards
        // whatever pivot the atlas gave the region.
        sr->sprite.pivot = {0.5f, 1.0f};
    }
}

void ScrollDoor::OnTriggerEnter2D(hw::Component& otherCollider) {
    (void)otherCollider;
    if (triggered) return;
    triggered = true;
    if (hw::SpriteRenderer* sw = switcher.Get()) sw->sprite = switcherOnSpr;
    if (SoundManager* sm = SoundManager::instance())
        sm->PlayRndSfx(PlayContext::CurrentData().itemTriggers);
}

void ScrollDoor::Update() {
    if (!triggered || size.y <= 0) return;
    size.y = hw::MoveTowards(size.y, 0, kOpenSpeed * engine().clock().deltaTime());
    ApplySize();
}

void ScrollDoor::ApplySize() {
    if (hw::SpriteRenderer* sr = scrollSpr.Get()) sr->size = size;
    if (hw::BoxCollider2D* b = box.Get()) {
        b->SetSize(size);
        b->SetOffset({0, -size.y * 0.5f});
        // A box of no height is a line across the way that still touches walkers at its
        // edge; the open door must not kill anyone, so the collider leaves play.
        if (size.y <= 0) b->SetEnabled(false);
    }
}

