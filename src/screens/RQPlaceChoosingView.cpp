/*
 * Offers the two game modes and a return button. Picking a mode stores it in RQGameViewLayer and
 * moves on to the type choice, while the return button and the back key share one path to a newly
 * built opening view. The view keeps no state of its own: the chosen item's tag is all that is
 * passed on.
 */
#include "screens/RQPlaceChoosingView.h"

#include "floor/RQAdHandler.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/Sprite.h"
#include "screens/RQOpeningView.h"
#include "screens/RQTypeChoosingView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 4;
constexpr float kItemFontSize = 60;

}  // namespace

gv::Scene* RQPlaceChoosingView::scene() { return ScreenKit::sceneWith(RQPlaceChoosingView::create()); }

bool RQPlaceChoosingView::init() {
    if (!gv::Layer::init()) return false;
    ScreenKit::addCentredBackground(this, ScreenKit::kChoosingBackground);
    createPlaceChoosingViewReturnMenu();
    createPlaceChoosingViewMenu();
    setKeypadEnabled(true);
    return true;
}

void RQPlaceChoosingView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQPlaceChoosingView::createPlaceChoosingViewReturnMenu() {
    ScreenKit::addReturnMenu(this, [this](gv::MenuItem* sender) { returnCallback(sender); });
}

void RQPlaceChoosingView::createPlaceChoosingViewMenu() {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu);
    const gv::Size win = gv::Director::instance().getWinSize();

    struct Choice {
        const char* text;
        int tag;
        float rowsUp;  // in item heights, measured at the default size
    };
    // At an item height of 40 in a window 800 high, the centres lie at 440 and 320.
    const Choice choices[] = {{"Continuous Mode", kContinuousTag, 1}, {"Time Limited Mode", kTimeLimitedTag, -2}};
    for (const Choice& c : choices) {
        gv::MenuItemFont* item = gv::MenuItemFont::create(c.text, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (!item) continue;
        // Placed while still at the default size, then enlarged about that point.
        const float h = item->getContentSize().height;
        // The height must be read before setFontSize(), or the rows would spread with the enlarged
        // text.
        item->setPosition(win.width / 2, win.height / 2 + c.rowsUp * h);
        item->setFontSize(kItemFontSize);
        item->setColor(gv::kBlack);
        menu->addChild(item, 0, c.tag);
    }
}

// The sender is ignored, which lets keyBackClicked() pass null.
void RQPlaceChoosingView::returnCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(RQOpeningView::scene());
}

void RQPlaceChoosingView::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    // The tag itself is the mode, so the tag constants must stay the values setMode() expects. It
    // is set before the next scene is built, so that scene can already rely on it.
    RQGameViewLayer::setMode(sender->getTag());
    gv::Director::instance().replaceScene(RQTypeChoosingView::scene());
}

void RQPlaceChoosingView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    returnCallback(nullptr);
}
