#include "app/GameScreens.h"

#include "floor/RQGameViewLayer.h"
#include "screens/RQChoosingView.h"
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQRankView.h"
#include "screens/ScreenKit.h"
#include "tutorial/RQGameHelpView.h"

namespace {

constexpr int kOverFloorZ = 1;  // the menu and the sheet lie over everything on the floor

}  // namespace

void GameScreens::install() {
    RQGameViewLayer::setShiftHost(this);
    ScreenKit::setHost(this);
}

void GameScreens::openPauseMenu(RQGameViewLayer& floor) {
    if (RQGameMenu* menu = RQGameMenu::create(floor)) {
        menu->setPosition(0, 0);
        floor.addChild(menu, kOverFloorZ);
    }
}

void GameScreens::showEarnings(RQGameViewLayer& floor) {
    if (RQGameOver* sheet = RQGameOver::create()) {
        floor.addChild(sheet, kOverFloorZ);
        sheet->showEarning(floor.getSoldCount(), floor.getWastedCount());
    }
}

gv::Scene* GameScreens::modeChoiceScene() { return RQChoosingView::modeScene(); }
gv::Scene* GameScreens::settingsScene() { return RQGameSettingView::scene(); }
gv::Scene* GameScreens::tutorialScene() { return RQGameHelpView::scene(); }
gv::Scene* GameScreens::highScoresScene() { return RQRankView::scene(); }

gv::Layer* GameScreens::tutorialOverPauseMenu() {
    RQGameHelpView* help = RQGameHelpView::create();
    if (help) help->setFormerViewTag(RQGameHelpView::kOverPauseMenu);
    return help;
}
