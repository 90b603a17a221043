#pragma once
// ClosePanel: on a screen root, closes all its listed UIAppear elements at once, waits (game
// clock) for the longest of their close durations, hides the screen and reports.
//
// Authored: uIAppears, onOpenEvt (raised each time the screen is shown), onStartCloseEvt,
// onCloseEvt.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/toolkit/UIAppear.h"

class ClosePanel : public hw::ComponentT<ClosePanel> {
  public:
    std::vector<hw::Handle<UIAppear>> uIAppears;
    hw::UiEvent<> onOpenEvt;
    hw::UiEvent<> onStartCloseEvt;
    hw::UiEvent<> onCloseEvt;

    /// Shown: runs the closing sequence, the callback at its end. Hidden: the callback at once.
    void Close(std::function<void()> finishCallback, bool ignoreMainEvt = false,
               float closeDelay = 0);
    /// Shown: the closing sequence without callback; hidden: nothing.
    void _close(bool ignoreMainEvt = false);
    /// Shows the screen, then every listed element in list order.
    void ActiveAll();
    void UpdateUIAppear(UIAppear* ui, bool add = true);

    void OnEnable() override;

  private:
    hw::Sequence closing(std::function<void()> callback, bool ignoreEvt, float closeDelay);
};
