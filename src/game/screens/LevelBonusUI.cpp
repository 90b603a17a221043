#include "game/screens/LevelBonusUI.h"

#include "engine/core/GameObject.h"

void LevelBonusUI::Show(std::function<void()> onAccept, std::function<void()> onReject) {
    onAccept_ = std::move(onAccept);
    onReject_ = std::move(onReject);
    gameObject().SetActive(true);
}

void LevelBonusUI::_Accept() {
    Answer(true);
}
void LevelBonusUI::_Reject() {
    Answer(false);
}

void LevelBonusUI::Answer(bool accept) {
    // Taken out first: the answer starts a level, which may show this offer again.
    std::function<void()> chosen = accept ? std::move(onAccept_) : std::move(onReject_);
    onAccept_ = nullptr;
    onReject_ = nullptr;
    if (!chosen) return;
    gameObject().SetActive(false);
    chosen();
}
