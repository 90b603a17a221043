/*
 * Clicks and the public setters meet in Set, which stores the state, refreshes the graphic and
 * lets the group switch the others off before this toggle's own listeners run.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace hw {

void Toggle::Set(bool on, bool notify) {
    // Setting the current value again does nothing, so a listener that echoes the value back
    // cannot loop.
    if (isOn == on) return;
    isOn = on;
    ShowGraphic();
    ToggleGroup* g = group.Get();
    // A toggle switched on while disabled leaves its group alone until OnEnable notifies it.
    if (on && g != nullptr && isActiveAndEnabled()) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetCanvasAlpha(isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* g = group.Get();
    // The last toggle on in a group that forbids "none" stays on.
    if (isOn && g != nullptr && !g->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        if (isOn) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}


}  // namespace hw
