#pragma once
// The render phase of the frame: collects every active and enabled Renderable of the
// objects in play into the world list (hierarchy order), draws it through the main
// camera, then lets overlay sources (the UI) fill a pixel list drawn on top.
// Register with engine.AddSystem(FramePhase::Render, &renderSystem).

#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace hw {

class Camera;
class RenderDevice;
class Renderable;
class TextRenderer;

/// Something that draws in screen pixels after the world (origin top-left, y down).
class OverlaySource {
  public:
    virtual ~OverlaySource() = default;
    virtual void SubmitOverlay(DrawList& pixels) = 0;
};

class RenderSystem : public System {
  public:
    /// With a null device the lists are built but nothing is drawn (tests, benches).
    RenderSystem(RenderDevice* device, TextRenderer* text);

    void Run(Engine& engine) override;

    void AddOverlay(OverlaySource* source) { overlays_.push_back(source); }
    void RemoveOverlay(OverlaySource* source);
    /// Saves the next drawn frame as PNG (before it is presented, so it also works
    /// in a window). The result is in LastScreenshotOk().
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool LastScreenshotOk() const { return screenshotOk_; }
    /// Off: the draw lists are still built every frame, but pixels are only filled on a frame
    /// that takes a screenshot (headless runs that only need the outcome).
    void SetRasterize(bool on) { rasterize_ = on; }

    const DrawList& WorldList() const { return world_; }
    const DrawList& OverlayList() const { return overlay_; }
    const Renderer& renderer() const { return renderer_; }

  private:
    RenderDevice* device_;
    TextRenderer* text_;
    Renderer renderer_;
    DrawList world_{true};
    DrawList overlay_{false};
    std::vector<Renderable*> found_;
    std::vector<OverlaySource*> overlays_;
    std::string screenshotPath_;
    bool screenshotOk_ = false;
    bool rasterize_ = true;
};

}  // namespace hw
