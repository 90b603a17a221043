#pragma once
// ToggleGroup: at most one of its toggles is on. With allowSwitchOff false the one that is on
// stays on when clicked.
//
// Authored fields: allowSwitchOff.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hw {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
  public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : ComponentT(o), allowSwitchOff(o.allowSwitchOff) {}

    /// Toggles register while active and enabled.
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    /// Turns every other registered toggle off (each raising its own change).
    void NotifyToggleOn(Toggle& on);
    bool AnyTogglesOn() const;

  private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace hw
