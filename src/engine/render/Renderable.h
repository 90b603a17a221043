#pragma once
// Base of every component the render system draws in the world (sprites, lines,
// world text, and the skeleton/particle components of the animation module).

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace hw {

class Renderable : public Component {
  public:
    /// Draw order: layer first, then order; equal keys draw in hierarchy order.
    int sortingLayer = 0;
    int sortingOrder = 0;

    SortKey sortKey() const { return {sortingLayer, sortingOrder}; }
    /// Adds this frame's commands to the world list. Called once per frame, only
    /// while the component is active and enabled.
    virtual void Submit(DrawList& world) = 0;
};

}  // namespace hw
