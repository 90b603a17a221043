/*
 * Builds two draw lists each frame, one from the scene's renderables and one from the overlay
 * sources, and draws them in that order between the device's BeginFrame and EndFrame. The lists
 * are rebuilt and sorted even when no pixels are wanted, so code that inspects them sees the same
 * order either way.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextRenderer.h"

namespace hw {

// The native renderer is fetched once, here, so the device has to be open already. Opening it
// again later would leave this object with the old pointer.
RenderSystem::RenderSystem(RenderDevice* device, TextRenderer* text)
    : device_(device), text_(text), renderer_(device ? device->Native() : nullptr, text) {
    found_.reserve(1024);
    world_.Reserve(1024, 64 * 1024, 128 * 1024);
    overlay_.Reserve(512, 8 * 1024, 16 * 1024);
}

// Removes every registration of the source and keeps the others in order; an unknown source
// changes nothing.
void RenderSystem::RemoveOverlay(OverlaySource* source) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), source), overlays_.end());
}

void RenderSystem::Run(Engine& engine) {
    const bool drawing = device_ && device_->IsOpen();
    // Comes before the submissions, so that anything asking the camera for the screen size gets
    // this frame's value.
    if (drawing) Camera::SetScreenSize(device_->DrawSize());

    world_.Clear();
    found_.clear();
    engine.FindObjectsOfType<Renderable>(found_);
    for (Renderable* r : found_)
        if (r->isActiveAndEnabled()) r->Submit(world_);

    overlay_.Clear();
    for (OverlaySource* o : overlays_) o->SubmitOverlay(overlay_);

    Camera* cam = engine.FindObjectOfType<Camera>();
    // Drawing would have sorted the lists, so this path does it itself. A pending screenshot
    // request survives until a frame is really drawn.
    if (!drawing || (!rasterize_ && screenshotPath_.empty())) {
        world_.Sort();
        overlay_.Sort();
        return;
    }
    renderer_.ResetStats();
    device_->BeginFrame(cam ? cam->backgroundColor : Color::Black());
    // Without a camera there is no world view; the overlay still shows.
    if (cam) renderer_.Draw(world_, cam->View().WorldToScreenMatrix());
    renderer_.Draw(overlay_, Mat2D{});
    if (!screenshotPath_.empty()) {
        screenshotOk_ = device_->SaveScreenshot(screenshotPath_);
        // Cleared whether or not the save worked, so one request means one attempt.
        screenshotPath_.clear();
    }
    device_->EndFrame();
    // Follows all drawing, because the label cache may destroy idle textures here.
    if (text_) text_->EndFrame();
}

}  // namespace hw
