#include "game/toolkit/HideUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void HideUI::Awake() {
    // The button lives and dies with this component's object, so `this` stays valid.
    if (hw::Button* b = GetComponent<hw::Button>()) b->onClick.AddListener([this] { click(); });
}

void HideUI::click() {
    bool wasHidden = hide;
    hide = !hide;
    for (const auto& h : cgs)
        if (hw::CanvasGroup* g = h.Get()) g->alpha = wasHidden ? 1.0f : 0.0f;
}

