/*
 * Walks each root canvas depth first and has its graphics submit themselves to the draw list.
 * Opacity is carried down the recursion by value, so a group affects its own object and
 * descendants but not siblings. The walk state holds what stays the same throughout one canvas.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace hw {

namespace {

struct DrawWalk {
    DrawList& list;
    const Canvas& canvas;
    Mat2D canvasToScreen;
    Mat2D worldToCanvas;
    SortKey key;
    TextRenderer* text;
};

void Draw(const GameObject& go, float parentAlpha, DrawWalk& w) {
    if (!go.activeInHierarchy()) return;
    float alpha = parentAlpha;
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        // With 0.5 from above and a group alpha of 0.8 the result is 0.4; a group that ignores its
        // parents gives 0.8.
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Clamp01(g->alpha);
    }
    if (alpha <= 0) return;  // nothing below can show
    // Applied right to left: local to world, world to canvas units, canvas units to screen.
    const Mat2D local = w.canvasToScreen * w.worldToCanvas * go.transform().localToWorldMatrix();
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        UiDrawContext ctx{w.list, local, alpha, w.key, w.text};
        g->SubmitUi(ctx);
    }
    for (Transform* child : go.transform().children()) Draw(child->gameObject(), alpha, w);
}

}  // namespace

UiRenderer::UiRenderer(Engine& engine, TextRenderer* text) : engine_(engine), text_(text) {
    if (text_ != nullptr) Text::SetMeasurer(text_);
}

UiRenderer::~UiRenderer() {
    // Cleared only if still ours, so a measurer set later by someone else survives.
    if (text_ != nullptr && Text::measurer() == text_) Text::SetMeasurer(nullptr);
}

void UiRenderer::SubmitOverlay(DrawList& pixels) {
    Canvas::CollectRootCanvases(engine_, canvases_);
    for (Canvas* c : canvases_) {
        c->UpdateLayout();
        // One key per canvas: the list keeps submission (hierarchy) order within equal keys.
        const SortKey key{0, std::clamp(c->sortingOrder, -32768, 32767)};
        DrawWalk w{pixels, *c,   c->CanvasToScreenMatrix(), c->transform().worldToLocalMatrix(),
                   key,    text_};
        Draw(c->gameObject(), 1.0f, w);
    }
}

}  // namespace hw
