#include "game/screens/SkinProcessUI.h"

#include "game/screens/VictoryUI.h"

void SkinProcessUI::Show(VictoryUI& victory, bool isCurrentLevel) {
    (void)isCurrentLevel;
    // Nothing to count up yet: finished at once.
    victory.WaitFinish();
}
