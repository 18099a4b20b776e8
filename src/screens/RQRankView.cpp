/*
 * Builds the high-score screen once from the stored list and leaves it for a new opening view
 * scene, by a touch on the back button or by the back key. init adds the background, the back
 * button and the rows in that order, so later pieces draw over earlier ones, and only then turns
 * input on. The rows are made in init alone, so a screen already built does not follow later
 * changes to the list.
 */
#include "screens/RQRankView.h"

#include <string>

#include "floor/RQAdHandler.h"
#include "data/HighScoreList.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 9;
constexpr float kRowFontSize = 30;
constexpr float kBackMargin = 30;  // the back button's corner from the window's corner

void addRowLabel(gv::Layer* layer, const std::string& text, float x, float y) {
    gv::Label* label = gv::Label::create(text, "Arial", kRowFontSize);
    if (!label) return;
    label->setColor(gv::kBlack);
    label->setPosition(x, y);
    layer->addChild(label);
}

}  // namespace

gv::Scene* RQRankView::scene() { return ScreenKit::sceneWith(RQRankView::create()); }

bool RQRankView::init() {
    if (!gv::Layer::init()) return false;
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* background = gv::Sprite::create("RQRankBk.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    // The member stays null when the picture cannot be made, so the touch code tests it first; the
    // back key still leaves the screen then.
    if ((backButton = gv::Sprite::create("RQBack.png"))) {
        const gv::Size size = backButton->getContentSize();
        backButton->setPosition(size.width / 2 + kBackMargin, size.height / 2 + kBackMargin);
        addChild(backButton);
    }
    showRank();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void RQRankView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQRankView::showRank() {
    // Rows run downwards by kRowStep: the first at y 346, the second at 309, the tenth at 13.
    float y = kFirstRowY;
    for (const HighScoreList::Entry& entry : HighScoreList::entries()) {
        addRowLabel(this, std::to_string(entry.score), kScoreX, y);
        addRowLabel(this, entry.time, kTimeX, y);
        // Counts list entries, not labels: a row whose labels could not be made still counts. A
        // second call would lay new labels over the old and add to the count.
        ++rowCount;
        y -= kRowStep;
    }
}

void RQRankView::declareTapTargets(gv::TapTargets& targets) {
    if (backButton) targets.add(backButton, backButton->boundingBox());
}

void RQRankView::onTouchesBegan(const gv::TouchSet& touches) {
    if (!backButton) return;
    for (const gv::Touch* touch : touches)
        if (backButton->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
            // Returning at once keeps a second finger on the button from replacing the scene
            // twice.
            gv::Director::instance().replaceScene(RQOpeningView::scene());
            return;
        }
}

void RQRankView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    gv::Director::instance().replaceScene(RQOpeningView::scene());
}
