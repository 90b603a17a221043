#pragma once
// Closes both result screens (either may be open after a level: the lose screen after failing
// a replayed earlier level leads on through the victory screen's own buttons).

class GamePlay;

void CloseResultScreens(GamePlay& gp);
