#pragma once
// PlatformDispatcher: the per-frame component through which the SDK stand-ins reach the game.
// Each Update it runs what worker threads posted to the current PlatformServices' main-thread
// queue. The app places one on an object that survives scene changes.

#include "engine/core/Component.h"

namespace hw::platform {

class PlatformDispatcher : public hw::ComponentT<PlatformDispatcher> {
  public:
    void Update() override;
};

}  // namespace hw::platform
