#pragma once
#include <functional>
#include <string>

#include "data/BooksFile.h"

namespace gv {
class Layer;
class Scene;
}  // namespace gv

// Where the screens' buttons lead when the way goes through the game around them: the opening
// view's menu (the screens it opens come back to it, and the tutorial sits above the screens)
// and the pause menu's help. The app fills one in for the run (ScreenKit::setHost); without
// one, or with a part left empty, that button leads nowhere.
struct ScreenHost {
    // A new scene of the mode choice, the settings, the tutorial or the high scores.
    std::function<gv::Scene*()> modeChoiceScreen;
    std::function<gv::Scene*()> settingsScreen;
    std::function<gv::Scene*()> tutorialScreen;
    std::function<gv::Scene*()> highScoresScreen;
    // A new tutorial to lay over the pause menu, leaving back to it; nullptr when none can be
    // made.
    std::function<gv::Layer*()> tutorialOverMenu;
    // Puts the books of a checked books file (from `source`) in place of the store's own, which
    // are kept aside, and shows the opening view anew over them.
    std::function<void(const BooksFile::Contents& contents, const std::string& source)> replaceBooks;
};
