#pragma once
// TrySkinSetController: the try-skin track of normal mode. In this build it has no track yet:
// Refresh does nothing and Check asks the victory screen to delay its buttons, then finishes.

#include <functional>

#include "game/flow/FlowScreens.h"

class TrySkinSetController : public hw::ComponentT<TrySkinSetController, TrySkinTrack> {
  public:
    void Refresh() override {}
    /// Runs the try-skin progress after a win, then calls `finishCallback`.
    void Check(const std::function<void()>& finishCallback) override;
};
