#pragma once
// HideUI: a button that toggles a set of opacity groups between hidden (0) and shown (1).
// The first click hides. Authored: cgs, hide.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class HideUI : public hw::ComponentT<HideUI> {
  public:
    std::vector<hw::Handle<hw::CanvasGroup>> cgs;
    bool hide = false;

    void click();

    /// Binds click to the button on this object.
    void Awake() override;
};
