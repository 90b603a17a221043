#pragma once
// CanvasGroup: an opacity group over an element and all its children. `alpha` multiplies the
// colour alpha of everything drawn below it (nested groups multiply); `blocksRaycasts` false
// makes the subtree invisible to the hit test, so pointers reach what lies behind it;
// `interactable` false makes every button, toggle and slider below it ignore the pointer.
// `ignoreParentGroups` stops the walk up at this group. Only active and enabled groups count.
//
// Authored fields: alpha, interactable, blocksRaycasts, ignoreParentGroups.

#include "engine/core/Component.h"

namespace hw {

class GameObject;

class CanvasGroup : public ComponentT<CanvasGroup> {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the group alphas over `go` (0..1).
    static float GroupAlpha(const GameObject& go);
    /// False when a group over `go` has blocksRaycasts off.
    static bool AllowsRaycasts(const GameObject& go);
    /// False when a group over `go` has interactable off.
    static bool AllowsInteraction(const GameObject& go);
};

}  // namespace hw
