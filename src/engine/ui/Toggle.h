#pragma once
// Toggle: an on/off switch. A click flips it (within a group: switching on turns the others
// off, and the one that is on cannot be switched off unless the group allows it).
// onValueChanged is raised whenever the state changes, from a click or from SetIsOn; the
// `graphic` (a check mark) is shown only while on.
//
// Authored fields: those of Selectable, isOn, graphic, group, onValueChanged.

#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hw {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
  public:
    bool isOn = true;
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();
};

}  // namespace hw
