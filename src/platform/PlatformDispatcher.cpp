#include "platform/PlatformDispatcher.h"

#include "engine/core/Engine.h"
#include "platform/PlatformServices.h"

namespace hw::platform {

void PlatformDispatcher::Update() {
    PlatformServices* s = PlatformServices::current();
    if (s == nullptr) return;
    // Once per frame, whichever dispatcher comes first: a scene may place one beside the app's,
    // and a second drain would run in this frame what the first one's tasks posted.
    const uint32_t frame = engine().clock().frameCount();
    if (s->lastDispatchedFrame == frame && s->dispatchedOnce) return;
    s->lastDispatchedFrame = frame;
    s->dispatchedOnce = true;
    s->mainThread.Drain();
}

}  // namespace hw::platform
