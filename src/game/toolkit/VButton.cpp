#include "game/toolkit/VButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void VButton::Awake() {
    // The button is on this object, so it never outlives `this`. Copies of the object do not
    // copy this run-time listener; their own Awake adds theirs.
    if (hw::Button* b = GetComponent<hw::Button>()) b->onClick.AddListener([this] { click(); });
}
