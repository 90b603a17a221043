#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace hw {

namespace {

struct Walk {
    Vec2 point;
    Canvas* canvas;
    int depth = 0;
    std::vector<RaycastResult>* out;
};

// `blocked`: an opacity group above lets rays through (they pass this subtree).
void Visit(const GameObject& go, bool blocked, Walk& w) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        blocked = (g->ignoreParentGroups ? false : blocked) || !g->blocksRaycasts;
    }
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        const int depth = w.depth++;
        if (blocked || !g->raycastTarget || !g->HitTest(w.point)) continue;
        w.out->push_back({g, &g->gameObject(), w.canvas, w.point, w.canvas->sortingOrder, depth});
    }
    for (Transform* child : go.transform().children()) Visit(child->gameObject(), blocked, w);
}

}  // namespace

void RaycastAll(const Engine& engine, Vec2 screenPx, std::vector<RaycastResult>& out) {
    out.clear();
    static thread_local std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(engine, canvases);
    for (Canvas* c : canvases) {
        c->UpdateLayout();
        Walk w{screenPx, c, 0, &out};
        Visit(c->gameObject(), false, w);
    }
    // Canvases were visited in drawing order, so the order of visit breaks ties of equal
    // sortingOrder; reversing a stable sort by "drawn earlier" gives topmost first.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    std::reverse(out.begin(), out.end());
}

bool IsPointerOverUI(const Engine& engine, Vec2 screenPx) {
    static thread_local std::vector<RaycastResult> hits;
    RaycastAll(engine, screenPx, hits);
    return !hits.empty();
}

}  // namespace hw
