/*
 * Maps between world units and screen pixels with one scale for both axes, flipping y.
 * WorldToScreenMatrix repeats the mapping of WorldToScreen, so the two must change together.
 */
#include "engine/render/Camera2D.h"

namespace hw {

void Camera2D::SetScreenSize(float widthPx, float heightPx) {
    // A zero-sized target (minimised window) would make every conversion divide by zero.
    screenW_ = widthPx > 0 ? widthPx : 1.0f;
    screenH_ = heightPx > 0 ? heightPx : 1.0f;
}

// With size 5 on a 1080x1920 screen this is 1920 / 10 = 192, so a point one unit above the centre
// lands at y = 960 - 192 = 768. The floor keeps a zero or negative size from dividing by zero.
float Camera2D::PixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return screenH_ / (2.0f * size);
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
    float ppu = PixelsPerUnit();
    return {(world.x - position.x) * ppu + screenW_ * 0.5f,
            screenH_ * 0.5f - (world.y - position.y) * ppu};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    return {(screen.x - screenW_ * 0.5f) / ppu + position.x,
            (screenH_ * 0.5f - screen.y) / ppu + position.y};
}

Rect Camera2D::ViewRect() const {
    float halfH = screenH_ * 0.5f / PixelsPerUnit();
    float halfW = halfH * Aspect();
    return {position.x - halfW, position.y - halfH, halfW * 2.0f, halfH * 2.0f};
}

Mat2D Camera2D::WorldToScreenMatrix() const {
    float ppu = PixelsPerUnit();
    return {
        ppu, 0, 0, -ppu, screenW_ * 0.5f - position.x * ppu, screenH_ * 0.5f + position.y * ppu};
}

}  // namespace hw
