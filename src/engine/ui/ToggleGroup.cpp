/*
 * Holds handles to toggles that register themselves, and when one reports being on, switches the
 * others off through SetIsOn so that their listeners hear it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace hw {

void ToggleGroup::Register(Toggle& t) {
    const Handle<Toggle> h = t.handle();
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::Unregister(Toggle& t) {
    const Handle<Toggle> h = t.handle();
    // Handles whose toggle no longer exists are dropped in the same pass.
    std::erase_if(toggles_, [&](const Handle<Toggle>& x) { return x == h || !x; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Copy: turning one off raises its change, whose listener may (un)register toggles.
    const std::vector<Handle<Toggle>> copy = toggles_;
    for (const Handle<Toggle>& h : copy) {
        Toggle* t = h.Get();
        // This does not recurse, because Toggle::Set notifies the group only when switching on.
        if (t != nullptr && t != &on && t->isOn) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& h) {
        const Toggle* t = h.Get();
        return t != nullptr && t->isOn;
    });
}

}  // namespace hw
