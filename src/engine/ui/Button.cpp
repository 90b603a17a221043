#include "engine/ui/Button.h"

namespace hw {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::RemapReferences(const ReferenceRemap& remap) {
    Selectable::RemapReferences(remap);
    onClick.Remap(remap);
}

}  // namespace hw
