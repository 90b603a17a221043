#pragma once
// VButton: base of the game's action buttons. When created it connects the UI button on its
// own object to `click`, so a derived button only overrides click:
//
//     class HomeBtn : public hw::ComponentT<HomeBtn, VButton> {
//       protected:
//         void click() override { ... }
//     };
//
// A derived class that overrides Awake must call VButton::Awake(), or it never gets clicks.

#include "engine/core/Component.h"

class VButton : public hw::ComponentT<VButton> {
  public:
    void Awake() override;

  protected:
    virtual void click() {}
};
