#pragma once
// PreInterUI: a short notice meant to come before an interstitial ("an ad is coming"). Show
// activates it and counts `duration` seconds down on unscaled frame time, runs the callback, and
// hides itself about one second later. No flow of the game shows it today (the bridge ignores
// its `preinter` argument).
//
// Authored: duration.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace VOLQ {

class PreInterUI : public hw::ComponentT<PreInterUI> {
  public:
    float duration = 1.5f;

    void Show(std::function<void()> callback);
    void Disable();

  private:
    hw::Sequence countdown(std::function<void()> callback);
};

}  // namespace VOLQ
