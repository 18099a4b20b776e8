/*
 * Offers three difficulties as a column of text items and starts the game with the chosen one.
 * Each item carries its difficulty as its tag, which menuCallback passes to RQGameViewLayer before
 * it makes the game scene. The return button and the back key share one way out, returnCallback,
 * which goes back to the mode choice.
 */
#include "screens/RQTypeChoosingView.h"

#include "floor/RQAdHandler.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/Sprite.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 5;
constexpr float kItemFontSize = 60;
constexpr float kItemGap = 20;       // between the three choices
constexpr float kColumnDrop = 50;    // the column sits this much below the centre

}  // namespace

gv::Scene* RQTypeChoosingView::scene() { return ScreenKit::sceneWith(RQTypeChoosingView::create()); }

bool RQTypeChoosingView::init() {
    if (!gv::Layer::init()) return false;
    ScreenKit::addCentredBackground(this, ScreenKit::kChoosingBackground);
    createTypeChoosingViewReturnMenu();
    createTypeChoosingViewMenu();
    setKeypadEnabled(true);
    return true;
}

void RQTypeChoosingView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQTypeChoosingView::createTypeChoosingViewReturnMenu() {
    ScreenKit::addReturnMenu(this, [this](gv::MenuItem* sender) { returnCallback(sender); });
}

void RQTypeChoosingView::createTypeChoosingViewMenu() {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    // With the menu at the origin, the item positions below are window coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
    const gv::Size win = gv::Director::instance().getWinSize();

    struct Choice {
        const char* text;
        int tag;
        int rowsUp;  // +1 above the middle item, -1 below
    };
    const Choice choices[] = {{"Easy", kEasyTag, 1}, {"Normal", kNormalTag, 0}, {"Hard", kHardTag, -1}};
    for (const Choice& c : choices) {
        gv::MenuItemFont* item = gv::MenuItemFont::create(c.text, [this](gv::MenuItem* sender) { menuCallback(sender); });
        // Each place comes from rowsUp rather than from the item before, so a missing item leaves
        // the others where they belong.
        if (!item) continue;
        item->setFontSize(kItemFontSize);
        item->setColor(gv::kBlack);
        // Read after the font size is set, since the spacing needs the height of the text as
        // shown.
        const float h = item->getContentSize().height;
        // In a window 480 high with items 70 high, one row is 90: Easy sits at 240 + 90 - 50 =
        // 280, Normal at 190 and Hard at 100.
        item->setPosition(win.width / 2, win.height / 2 + static_cast<float>(c.rowsUp) * (h + kItemGap) - kColumnDrop);
        menu->addChild(item, 0, c.tag);
    }
}

void RQTypeChoosingView::returnCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(RQPlaceChoosingView::scene());
}

void RQTypeChoosingView::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    // The type is handed over before the game scene is made, so it is already in place while that
    // scene is being built. The tags must therefore stay equal to the floor's type values.
    RQGameViewLayer::setType(sender->getTag());
    gv::Director::instance().replaceScene(RQGameView::scene());
}

void RQTypeChoosingView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    // There is no menu item behind a key press; null is fine because returnCallback ignores its
    // argument.
    returnCallback(nullptr);
}
