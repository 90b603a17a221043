#pragma once
// What the next-level, replay and home buttons of both result screens do. The screens' buttons
// call these; they go through the controller and close both screens.

struct ResultScreens {
    /// Starts the current level of the mode and closes both result screens.
    static void NextLevel();
    /// Stops the level at once, replays it and closes both result screens.
    static void Replay();
    static void Home();
};
