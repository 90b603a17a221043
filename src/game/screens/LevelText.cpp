/*
 * Writes the level caption on enable, either once from the saved currentLevelId or from
 * playingLevelId, followed through onLevelChanged. Ids start at zero, so id 4 reads "Level 5".
 */
#include "game/screens/LevelText.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/flow/GamePlay.h"

void LevelText::OnEnable() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    if (showCurrentLevel) {
        if (hw::Text* t = levelText.Get())
            t->SetText("Level " + std::to_string(gm->userData().currentLevelId + 1));
        return;
    }
    // Without a GamePlay there is no subscription and the caption keeps its old text until a later
    // enable. The zero test keeps a repeated enable from adding a second listener.
    if (GamePlay* gp = GamePlay::instance(); gp != nullptr && subscription_ == 0)
        subscription_ = gp->onLevelChanged.Add([this] { levelInGameChanged(); });
    levelInGameChanged();
}

void LevelText::OnDisable() {
    if (subscription_ == 0) return;
    if (GamePlay* gp = GamePlay::instance()) gp->onLevelChanged.Remove(subscription_);
    subscription_ = 0;
}

void LevelText::levelInGameChanged() {
    GameManager* gm = GameManager::instance();
    GamePlay* gp = GamePlay::instance();
    hw::Text* t = levelText.Get();
    if (gm == nullptr || gp == nullptr || t == nullptr) return;
    if (gm->userData().isPlayingBonusLevel)
        t->SetText("");
    else
        t->SetText("Level " + std::to_string(gp->playingLevelId + 1));
}

