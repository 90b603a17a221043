#pragma once
// UiRenderer: draws every root canvas over the world. It is an overlay source of the render
// system (renderSystem.AddOverlay(&uiRenderer)), so it runs in the render phase right after the
// world list, into the same pixel draw list and renderer.
//
// Canvases go in sortingOrder (then hierarchy order); inside one, objects are drawn in
// hierarchy order (parent before children, siblings in order), so later means on top, as the
// hit test assumes. Each graphic's colour alpha is multiplied by its opacity groups.
// Layout is brought up to date first.

#include <vector>

#include "engine/render/RenderSystem.h"

namespace hw {

class Canvas;
class Engine;
class TextRenderer;

class UiRenderer : public OverlaySource {
  public:
    /// `engine` must outlive this; `text` (may be null) also measures labels for link tests.
    UiRenderer(Engine& engine, TextRenderer* text);
    ~UiRenderer() override;

    void SubmitOverlay(DrawList& pixels) override;

  private:
    Engine& engine_;
    TextRenderer* text_;
    std::vector<Canvas*> canvases_;
};

}  // namespace hw
