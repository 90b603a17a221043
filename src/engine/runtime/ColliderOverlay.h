#pragma once
// Debug view (--debug-colliders): every enabled collider's outline drawn over the frame
// through the main camera; triggers in yellow, solid colliders in green.

#include <vector>

#include "engine/render/RenderSystem.h"

namespace hw {

class ColliderOverlay : public OverlaySource {
  public:
    /// Line width in screen pixels.
    float widthPx = 3.0f;

    void SubmitOverlay(DrawList& pixels) override;

  private:
    std::vector<Vec2> segment_;
};

}  // namespace hw
