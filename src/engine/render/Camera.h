#pragma once
// The orthographic world camera as a component: its object's position is the centre
// of the view, `orthographicSize` the half-height in world units. The first active
// Camera is the main one; the render system draws the world through it.

#include "engine/core/Component.h"
#include "engine/render/Camera2D.h"

namespace hw {

class Camera : public ComponentT<Camera> {
  public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

    /// The first active Camera of the current engine, or nullptr.
    static Camera* main();

    /// The drawing size in pixels every camera converts with (the render system sets
    /// it from the device; the simulated 1080x1920 screen until then).
    static void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    static Vec2 ScreenSize() { return screenSize_; }

    /// The camera's math as of now (transform position, size, screen).
    Camera2D View() const;
    /// Screen pixels (y down) to world units; z is dropped.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

  private:
    static inline Vec2 screenSize_{1080.0f, 1920.0f};
};

}  // namespace hw
