#pragma once
#include "floor/ShiftHost.h"
#include "screens/ScreenHost.h"

// How the floor and the screens reach what stands above them: the pause menu and the earnings
// sheet over a shift, the screens the opening view's menu opens, and the tutorial. The
// application installs one for its run; a test of the game's layers may do the same.
class GameScreens {
public:
    GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    // Hands this to the floor and the screens for the current run, which it outlives.
    void install() const;

private:
    ShiftHost shift;
    ScreenHost screens;
};
