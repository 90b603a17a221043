#pragma once
// Where positional sounds are heard from: the world position of this
// component's object (usually the camera). While at least one listener is
// enabled the output plays at full gain; disabling the last enabled listener
// silences everything without stopping any source (sources keep their
// positions and timing). A scene without any listener component hears all
// sounds from the origin.

#include "engine/core/Component.h"

namespace hw {

class AudioListener final : public ComponentT<AudioListener> {
  public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) = default;
    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hw
