#pragma once
// LoadGameScene: sits in the loading scene next to the app controller and moves straight on to
// the game scene on its first frame (consent and the progress bar come with the full loading
// screen).

#include "engine/core/Component.h"

class LoadGameScene : public hw::ComponentT<LoadGameScene> {
  public:
    int32_t gameSceneIndex = 1;
    void Start() override;
};
