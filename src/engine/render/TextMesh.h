#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Renderable.h"

namespace hw {

/// Text in the world, anchored at its object's transform. `size` is the font size in
/// world units; the label is rasterised at the pixel size it covers on screen.
class TextMesh : public ComponentT<TextMesh, Renderable> {
  public:
    std::string text;
    float size = 0.5f;
    Color color = Color::White();
    FontId font = kFontRegular;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;

    void Submit(DrawList& world) override;
};

}  // namespace hw
