#pragma once
#include "floor/ShiftHost.h"
#include "screens/ScreenHost.h"

// How the floor and the screens reach what stands above them: the pause menu and the earnings
// sheet over a shift, the screens the opening view's menu opens, and the tutorial. The
// application installs one for its run (install); a test of the game's layers may do the same.
class GameScreens : public ShiftHost, public ScreenHost {
public:
    // Hands this to the floor and the screens for the current run.
    void install();

    void openPauseMenu(RQGameViewLayer& floor) override;
    void showEarnings(RQGameViewLayer& floor) override;

    gv::Scene* modeChoiceScene() override;
    gv::Scene* settingsScene() override;
    gv::Scene* tutorialScene() override;
    gv::Scene* highScoresScene() override;
    gv::Layer* tutorialOverPauseMenu() override;
};
