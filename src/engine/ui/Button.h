#pragma once
// Button: raises onClick on a click (pointer down and up on it) while interactable.
//
// Authored fields: those of Selectable, onClick (persistent calls).

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hw {

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    /// A click from code: raises onClick when interactable and active.
    void Press();
};

}  // namespace hw
