/*
 * Answers what the groups above an object do to its opacity, hit testing and interaction. Each
 * query walks from the object itself to the root and folds the groups it meets through a callback,
 * which can end the walk early. Nothing is stored, so a changed group field counts from the next
 * query.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace hw {

namespace {

// Calls f(group) for each counting group from `go` up, until one ignores its parents or f
// returns false.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        bool stop = false;
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g == nullptr || !g->isActiveAndEnabled()) continue;
            if (!f(*g)) return;
            // Only noted here, so that other groups on the same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Each group is clamped before multiplying: 0.5 inside 0.5 gives 0.25, and an alpha of 2
        // counts as 1.
        a *= Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

}  // namespace hw
