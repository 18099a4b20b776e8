#include "screens/RQPlaceChoosingView.h"

#include <nlohmann/json.hpp>

#include "app/RQAdHandler.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/Sprite.h"
#include "screens/RQOpeningView.h"
#include "screens/RQTypeChoosingView.h"

namespace {

constexpr int kStatusEntered = 4;
constexpr float kItemFontSize = 60;
constexpr float kReturnMargin = 20;  // the return button's corner from the window's corner

}  // namespace

gv::Scene* RQPlaceChoosingView::scene() {
    gv::Scene* s = gv::Scene::create();
    if (RQPlaceChoosingView* view = RQPlaceChoosingView::create()) s->addChild(view);
    return s;
}

bool RQPlaceChoosingView::init() {
    if (!gv::Layer::init()) return false;
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* background = gv::Sprite::create("RQPlaceChoosingViewBk.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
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
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu);
    gv::MenuItemImage* back =
        gv::MenuItemImage::create("RQBack.png", "RQBack.png", [this](gv::MenuItem* sender) { returnCallback(sender); });
    if (!back) return;
    const gv::Size size = back->getContentSize();
    back->setPosition(size.width / 2 + kReturnMargin, size.height / 2 + kReturnMargin);
    menu->addChild(back);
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
    const Choice choices[] = {{"Continuous Mode", kContinuousTag, 1}, {"Time Limited Mode", kTimeLimitedTag, -2}};
    for (const Choice& c : choices) {
        gv::MenuItemFont* item = gv::MenuItemFont::create(c.text, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (!item) continue;
        // Placed while still at the default size, then enlarged about that point.
        const float h = item->getContentSize().height;
        item->setPosition(win.width / 2, win.height / 2 + c.rowsUp * h);
        item->setFontSize(kItemFontSize);
        item->setColor(gv::kBlack);
        menu->addChild(item, 0, c.tag);
    }
}

void RQPlaceChoosingView::returnCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(RQOpeningView::scene());
}

void RQPlaceChoosingView::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    RQGameViewLayer::setMode(sender->getTag());
    gv::Director::instance().replaceScene(RQTypeChoosingView::scene());
}

void RQPlaceChoosingView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    returnCallback(nullptr);
}

// The choice lives in the floor's mode; the screen itself keeps nothing.
void RQPlaceChoosingView::dumpGame(nlohmann::json&) const {}
