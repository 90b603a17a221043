/*
 * Packs the component's text settings into a style and queues one text command, unless the text is
 * empty or fully transparent.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"

namespace hw {

void TextMesh::Submit(DrawList& world) {
    if (text.empty() || color.a <= 0) return;
    TextStyle style;
    style.font = font;
    style.size = size;
    style.color = color;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    world.AddText(text, style, transform().localToWorldMatrix(), sortKey());
}

}  // namespace hw
