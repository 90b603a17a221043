#include "game/screens/SceneFade.h"

#include "engine/core/GameObject.h"
#include "game/data/GameManager.h"
#include "game/toolkit/ChangeSceneEffect.h"

void BehindFade(float fadeIn, float fadeOut, std::function<void()> atFullCover) {
    GameManager* gm = GameManager::instance();
    ChangeSceneEffect* fade = gm != nullptr ? gm->changeSceneEffect.Get() : nullptr;
    // The fade shows its own object; under a hidden parent it could never run its callback.
    const hw::Transform* parent = fade != nullptr ? fade->transform().parent() : nullptr;
    if (fade != nullptr && (parent == nullptr || parent->gameObject().activeInHierarchy())) {
        fade->Play(fadeIn, fadeOut, std::move(atFullCover));
        return;
    }
    if (atFullCover) atFullCover();
}
