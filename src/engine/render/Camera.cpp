/*
 * Each conversion builds a fresh Camera2D from the object's position, orthographicSize and the
 * shared screen size, so moving the camera or resizing the screen shows in the next call with
 * nothing to refresh.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace hw {

Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<Camera>() : nullptr;
}

Camera2D Camera::View() const {
    Camera2D view;
    view.orthographicSize = orthographicSize;
    view.position = transform().position().xy();
    view.SetScreenSize(screenSize_.x, screenSize_.y);
    return view;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return Vec3(View().ScreenToWorld(screen.xy()), 0);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Vec3(View().WorldToScreen(world.xy()), 0);
}

}  // namespace hw
