/*
 * Starts the ad bridge when one exists, then in the same call requests the game scene, bridge or
 * no bridge.
 */
#include "game/startup/LoadGameScene.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/ads/BridgeController.h"

void LoadGameScene::Start() {
    if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance())
        bridge->Init();
    else
        spdlog::warn("loading: no ad bridge in the scene; the game runs without ads");
    engine().scenes().LoadScene(gameSceneIndex);
}
