#pragma once
// Orthographic camera math shared by the world renderer and pointer input. World
// units have y up; screen pixels have their origin at the top-left and y down.

#include "engine/core/Math.h"

namespace hw {

class Camera2D {
  public:
    /// Half of the visible height in world units.
    float orthographicSize = 5.0f;
    /// World point shown at the centre of the screen.
    Vec2 position;

    /// The render target size in pixels (logical size in a window).
    void SetScreenSize(float widthPx, float heightPx);
    Vec2 ScreenSize() const { return {screenW_, screenH_}; }
    float Aspect() const { return screenW_ / screenH_; }
    /// Pixels per world unit; the height always fits, the width follows the aspect.
    float PixelsPerUnit() const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    /// The visible world rectangle (min corner and size).
    Rect ViewRect() const;
    /// World-to-pixel transform, for executing a world draw list.
    Mat2D WorldToScreenMatrix() const;

  private:
    float screenW_ = 1080.0f;
    float screenH_ = 1920.0f;
};

}  // namespace hw
