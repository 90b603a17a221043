/*
 * Tracks the press and turns it, together with the interactable state, into a tint on the target
 * graphic. The pointer handlers only change the pressed flag and call RefreshLook, which picks the
 * colour afresh each time.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace hw {

// pressed_ is left out, so a copy of a held control starts released.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::graphic() const {
    if (targetGraphic.IsUnset()) return gameObject().GetComponent<Graphic>();
    return targetGraphic.Get();
}

void Selectable::RefreshLook() {
    Graphic* g = graphic();
    if (g == nullptr) return;
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::Awake() {
    RefreshLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not gated on IsInteractable, so a control switched off while held is still released.
    pressed_ = false;
    RefreshLook();
}


}  // namespace hw
