/*
 * Ties the floor and the screens together through two tables of functions, so that each can bring
 * up another screen without naming its class. The constructor fills the tables, and install()
 * hands them out and declares the floor's shortcut keys. GameApp calls install() before it runs
 * the first scene.
 */
#include "app/GameScreens.h"

#include "app/BooksTransfer.h"

#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "screens/RQChoosingView.h"
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQRankView.h"
#include "screens/ScreenKit.h"
#include "tutorial/RQGameHelpView.h"

namespace {

constexpr int kOverFloorZ = 1;  // the menu and the sheet lie over everything on the floor

void layPauseMenuOver(RQGameViewLayer& floor) {
    if (RQGameMenu* menu = RQGameMenu::create(floor)) {
        menu->setPosition(0, 0);
        floor.addChild(menu, kOverFloorZ);
    }
}

// The sheet takes its sold and wasted counts from the floor at this moment.
void layEarningsOver(RQGameViewLayer& floor) {
    if (RQGameOver* sheet = RQGameOver::create()) {
        floor.addChild(sheet, kOverFloorZ);
        sheet->showEarning(floor.getSoldCount(), floor.getWastedCount());
    }
}

// Unlike the two functions above, this one adds nothing to a scene: the caller gets the layer, or
// null when it could not be created, and has to place it.
gv::Layer* tutorialOverPauseMenu() {
    RQGameHelpView* help = RQGameHelpView::create();
    if (help) help->setFormerViewTag(RQGameHelpView::kOverPauseMenu);
    return help;
}

}  // namespace

GameScreens::GameScreens() {
    shift.pauseMenuOver = layPauseMenuOver;
    shift.earningsOver = layEarningsOver;
    screens.modeChoiceScreen = &RQChoosingView::modeScene;
    screens.settingsScreen = &RQGameSettingView::scene;
    screens.tutorialScreen = &RQGameHelpView::scene;
    screens.highScoresScreen = &RQRankView::scene;
    screens.tutorialOverMenu = tutorialOverPauseMenu;
    screens.replaceBooks = &BooksTransfer::replace;
}

void GameScreens::install() const {
    // The addresses of this object's own members are passed, which is why GameApp keeps it as a
    // member and not as a local of the launch.
    RQGameViewLayer::setShiftHost(&shift);
    ScreenKit::setHost(&screens);
    RQGameViewLayer::declareShortcutKeys(gv::Director::instance().inputBindings());
}
