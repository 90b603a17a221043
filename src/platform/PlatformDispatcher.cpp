#include "platform/PlatformDispatcher.h"

#include "platform/PlatformServices.h"

namespace hw::platform {

void PlatformDispatcher::Update() {
    if (PlatformServices* s = PlatformServices::current()) s->mainThread.Drain();
}

}  // namespace hw::platform
