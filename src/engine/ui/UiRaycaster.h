#pragma once
// The hit test of all UI under a screen point: every graphic with raycastTarget, active and
// enabled, under a root canvas, whose shape contains the point and that no opacity group with
// blocksRaycasts off hides. Results are topmost first: higher canvas sortingOrder first, then
// later in drawing order (a later sibling, a child over its parent) first.

#include <vector>

#include "engine/core/Math.h"

namespace hw {

class Canvas;
class Engine;
class GameObject;
class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;  ///< valid until the end of the frame
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    Vec2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  ///< drawing order within the canvas
};

/// Replaces `out` with the hits at `screenPx`, topmost first.
void RaycastAll(const Engine& engine, Vec2 screenPx, std::vector<RaycastResult>& out);
/// Whether any UI that takes pointers lies under the point.
bool IsPointerOverUI(const Engine& engine, Vec2 screenPx);

}  // namespace hw
