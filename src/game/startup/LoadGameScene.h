#pragma once
// LoadGameScene: sits in the loading scene next to the app controller. On its first frame it
// starts the ads-and-analytics start-up (BridgeController::Init, which waits for a network by
// itself) and moves on to the game scene (consent and the progress bar come with the full
// loading screen).

#include "engine/core/Component.h"

class LoadGameScene : public hw::ComponentT<LoadGameScene> {
  public:
    int32_t gameSceneIndex = 1;
    void Start() override;
};
