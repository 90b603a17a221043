/*
 * Raises onClick for a pointer click or a call from code, unless inactive or not interactable.
 */
#include "engine/ui/Button.h"

namespace hw {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}


}  // namespace hw
