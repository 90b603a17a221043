#include "game/startup/LoadGameScene.h"

#include "engine/core/Engine.h"

void LoadGameScene::Start() {
    engine().scenes().LoadScene(gameSceneIndex);
}
