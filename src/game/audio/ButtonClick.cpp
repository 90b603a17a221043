/*
 * Hands the click to the scene's SoundManager at the default effect volume; without a manager
 * nothing happens.
 */
#include "game/audio/ButtonClick.h"

#include "game/audio/SoundManager.h"

void ButtonClick::OnPointerClick(hw::PointerEventData& e) {
    (void)e;
    SoundManager* sm = SoundManager::instance();
    if (sm == nullptr) return;
    sm->PlaySfx(sfxClip ? sfxClip : sm->clickClip, 0, SoundManager::kDefaultSfxVolume, false);
}
