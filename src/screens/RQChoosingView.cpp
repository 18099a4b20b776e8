/*
 * Runs two steps of one path with a single class: the mode list leads to the difficulty list, and
 * that to the floor's scene. The member list decides which step this is, and layoutOf() turns it
 * into texts, tags, spacing, class name and host code. Each choice is stored through a static
 * setter of RQGameViewLayer before the next scene is made, so it outlasts this view.
 */
#include "screens/RQChoosingView.h"

#include <vector>

#include "floor/RQAdHandler.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr float kItemFontSize = 60;

struct Choice {
    const char* text;
    int tag;
    float rowsUp;  // from the middle, in item heights (and gaps)
};

// One list: its screen's name and host code, its choices and how they stand. Each item's
// height is measured at the default size (placed, then enlarged about its point) or at its
// own size; the rows are that height plus `rowGap` apart, the column `drop` below the middle.
struct ListLayout {
    const char* className;
    int hostStatus;
    bool measuredAtDefaultSize;
    float rowGap;
    float drop;
    std::vector<Choice> choices;
};

// Both layouts are built on first use and kept for the rest of the run, so the references and
// class names handed out stay valid.
const ListLayout& layoutOf(RQChoosingView::List list) {
    using V = RQChoosingView;
    static const ListLayout mode{"RQPlaceChoosingView", 4, true, 0, 0,
                                 {{"Continuous Mode", V::kContinuousTag, 1}, {"Time Limited Mode", V::kTimeLimitedTag, -2}}};
    static const ListLayout difficulty{
        "RQTypeChoosingView", 5, false, 20, 50,
        {{"Easy", V::kEasyTag, 1}, {"Normal", V::kNormalTag, 0}, {"Hard", V::kHardTag, -1}}};
    return list == RQChoosingView::List::kMode ? mode : difficulty;
}

}  // namespace

gv::Scene* RQChoosingView::modeScene() { return ScreenKit::sceneWith(create(List::kMode)); }
gv::Scene* RQChoosingView::difficultyScene() { return ScreenKit::sceneWith(create(List::kDifficulty)); }

bool RQChoosingView::init(List which) {
    if (!gv::Layer::init()) return false;
    list = which;
    ScreenKit::addCentredBackground(this, ScreenKit::kChoosingBackground);
    ScreenKit::addReturnMenu(this, [this](gv::MenuItem* sender) { returnCallback(sender); });

    gv::Menu* menu = gv::Menu::create();
    if (menu) {
        menu->setPosition(0, 0);
        addChild(menu);
        const gv::Size win = gv::Director::instance().getWinSize();
        const ListLayout& layout = layoutOf(list);
        // A row's place depends on its own rowsUp, so an item that cannot be made leaves a gap and
        // moves no other.
        for (const Choice& c : layout.choices) {
            gv::MenuItemFont* item =
                gv::MenuItemFont::create(c.text, [this](gv::MenuItem* sender) { menuCallback(sender); });
            if (!item) continue;
            float h = item->getContentSize().height;
            item->setFontSize(kItemFontSize);
            item->setColor(gv::kBlack);
            // The height changes with the font size, so the moment of measuring sets the spacing.
            if (!layout.measuredAtDefaultSize) h = item->getContentSize().height;
            // For difficulty with a window 480 high and items 70 high, the rows stand at 240 + 90
            // - 50 = 280, then 190 and 100.
            item->setPosition(win.width / 2, win.height / 2 + c.rowsUp * (h + layout.rowGap) - layout.drop);
            menu->addChild(item, 0, c.tag);
        }
    }
    setKeypadEnabled(true);
    return true;
}

void RQChoosingView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(layoutOf(list).hostStatus);
}

const char* RQChoosingView::className() const { return layoutOf(list).className; }

// The sender is not used, which lets the back key pass null.
void RQChoosingView::returnCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(list == List::kMode ? RQOpeningView::scene() : modeScene());
}

// Tags of the two lists overlap (1 is both time-limited and normal), so the list must be known
// before a tag means anything.
void RQChoosingView::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    if (list == List::kMode) {
        RQGameViewLayer::setMode(sender->getTag());
        gv::Director::instance().replaceScene(difficultyScene());
    } else {
        RQGameViewLayer::setType(sender->getTag());
        gv::Director::instance().replaceScene(RQGameView::scene());
    }
}

void RQChoosingView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    returnCallback(nullptr);
}
