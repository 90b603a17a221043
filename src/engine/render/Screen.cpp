/*
 * Keeps the game's screen requests in static state and answers size queries from the attached
 * device.
 */
#include "engine/render/Screen.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace hw {

// Without an open device the camera's stored screen size stands in.
int Screen::width() {
    if (device_ != nullptr && device_->IsOpen()) return static_cast<int>(device_->ScreenSize().x);
    return static_cast<int>(Camera::ScreenSize().x);
}

int Screen::height() {
    if (device_ != nullptr && device_->IsOpen()) return static_cast<int>(device_->ScreenSize().y);
    return static_cast<int>(Camera::ScreenSize().y);
}

void Screen::SetResolution(int w, int h, bool fullScreen) {
    resolutionW_ = w;
    resolutionH_ = h;
    fullScreen_ = fullScreen;
    // The request is stored above in every case, but only an open window with positive sizes
    // passes it on. A request made before Attach is not replayed later.
    if (device_ != nullptr && device_->IsOpen() && !device_->IsHeadless() && w > 0 && h > 0)
        device_->SetLogicalSize(w, h);
}

void Screen::Attach(RenderDevice* device) {
    device_ = device;
}

void Screen::Reset() {
    device_ = nullptr;
    resolutionW_ = resolutionH_ = 0;
    fullScreen_ = false;
    targetFrameRate_ = 60;
}

}  // namespace hw
