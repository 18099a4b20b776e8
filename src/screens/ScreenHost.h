#pragma once

namespace gv {
class Layer;
class Scene;
}  // namespace gv

// Where the screens' buttons lead when the way goes through the game around them: the opening
// view's menu (the screens it opens come back to it, and the tutorial sits above the screens)
// and the pause menu's help. The app provides one for the run (ScreenKit::setHost); without
// one those buttons lead nowhere.
class ScreenHost {
public:
    // A new scene of the mode choice, the settings, the tutorial or the high scores.
    virtual gv::Scene* modeChoiceScene() = 0;
    virtual gv::Scene* settingsScene() = 0;
    virtual gv::Scene* tutorialScene() = 0;
    virtual gv::Scene* highScoresScene() = 0;
    // A new tutorial to lay over the pause menu, leaving back to it; nullptr when none can be
    // made.
    virtual gv::Layer* tutorialOverPauseMenu() = 0;

protected:
    ~ScreenHost() = default;
};
