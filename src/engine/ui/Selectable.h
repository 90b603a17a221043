#pragma once
// Selectable: what buttons, toggles and sliders share: `interactable`, a target graphic that
// shows the state by tint (normal, pressed, disabled), and the press tracking.
// A control is interactable when its own flag is on and no opacity group above it says
// otherwise; a control that is not ignores every pointer event.
//
// Authored fields: interactable, targetGraphic (reference "id/Image"; empty: the first Graphic
// on the same object), normalColor, pressedColor, disabledColor.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace hw {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Selectable() = default;
    Selectable(const Selectable& o);

    /// The flag and every opacity group above agree.
    bool IsInteractable() const;
    void SetInteractable(bool on) {
        interactable = on;
        RefreshLook();
    }
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    /// Keeps the look in step with groups changed by others this frame.
    void LateUpdate() override { RefreshLook(); }

    /// The graphic that shows the state (targetGraphic, or the first on this object).
    Graphic* graphic() const;
    /// Applies the tint of the current state to the graphic.
    void RefreshLook();

  private:
    bool pressed_ = false;
};

}  // namespace hw
