#pragma once
// ChangeSceneEffect: a full-screen fade to the cover colour and back (unscaled time). Play
// shows the overlay, fades it in over `duration`, runs the callback on the frame after it
// became fully opaque (the fade-out starts in that same frame), fades out over `duration1`
// and hides the overlay again. It sits on the overlay object; a second Play during a cover
// runs beside the first.
//
// Authored: image (the full-screen UI image; its colour apart from opacity is the cover).

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class ChangeSceneEffect : public hw::ComponentT<ChangeSceneEffect> {
  public:
    hw::Handle<hw::Image> image;

    void Play(float duration, float duration1, std::function<void()> fullBlindCallback);

  private:
    hw::Sequence cover(float duration, float duration1, std::function<void()> callback);
    void SetOpacity(float a);
};
