#pragma once
// ButtonClick: plays a click sound when its UI element is clicked, through the sound manager
// (so nothing plays while sound effects are off). Authored: sfxClip (optional; the sound
// manager's clickClip otherwise).

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class ButtonClick : public hw::ComponentT<ButtonClick>, public hw::IPointerClickHandler {
  public:
    std::shared_ptr<hw::AudioClip> sfxClip;

    void OnPointerClick(hw::PointerEventData& e) override;
};
