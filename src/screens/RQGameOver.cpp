/*
 * Turns a shift's counts of sold and wasted items into money figures, prints them on a sheet and
 * leads on from there. showEarning() works out each figure once, keeps it in a member for
 * snapshot() and adds it as a label. onEnter() notes the frame, and until isSettled() is true
 * touches are swallowed and the back key does nothing. After that, a touch or the back key
 * replaces the scene.
 */
#include "screens/RQGameOver.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "floor/RQAdHandler.h"
#include "data/PreferenceKeys.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Audio.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/RQChoosingView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 8;
constexpr float kFigureFontSize = 24;

// Where the sheet's design prints each figure: the waste column, then sales.
constexpr gv::Vec2 kWastePoints[RQGameOver::kShownWasteKinds] = {
    {250, 355}, {250, 308}, {250, 261}, {250, 214}, {250, 167}};
constexpr gv::Vec2 kBurgerPoint{410, 345};
constexpr gv::Vec2 kFriesPoint{410, 277};
constexpr gv::Vec2 kDrinkPoint{410, 209};
// The first dessert closes the left sales column at x 410; the other two open the right one at
// 575.
constexpr gv::Vec2 kDessertPoints[3] = {{410, 141}, {575, 345}, {575, 274}};
constexpr gv::Vec2 kHotDogPoint{575, 214};
constexpr gv::Vec2 kNetPoint{575, 154};

// Dish codes (OrderNo - 1) of each group.
constexpr int kFirstBurger = 0, kLastBurger = 3;
// The groups follow each other without gaps from 0 to 13. Drinks (4 to 6) come before fries (7),
// and desserts 8, 9 and 10 each get a figure of their own.
constexpr int kFirstDrink = 4, kLastDrink = 6;
constexpr int kFries = 7;
constexpr int kFirstDessert = 8;
constexpr int kFirstHotDog = 11, kLastHotDog = 13;

// Both ends are included, so first == last gives a single dish. Two sold at 5 and one at 8 make
// 18.
int revenue(const int* sold, int first, int last) {
    int sum = 0;
    for (int i = first; i <= last; ++i) sum += sold[i] * RQGameViewLayer::soldFoodPrice[i];
    return sum;
}

}  // namespace

bool RQGameOver::init() {
    if (!gv::Layer::init()) return false;
    const gv::Size win = gv::Director::instance().getWinSize();
    // Without the picture the sheet still opens, and its figures and touch areas work the same.
    if (gv::Sprite* background = gv::Sprite::create("RQGameOverLayerBk.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    setKeypadEnabled(true);
    return true;
}

void RQGameOver::onEnter() {
    gv::Layer::onEnter();
    shownAtFrame = gv::Director::instance().getTotalFrames();
    // Above the floor and its stations, and nothing below gets a touch while the sheet is up.
    registerTargetedTouch(kTouchPriority, true);
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

// Both arrays are indexed by kind and must hold at least kSoldKinds and kWasteKinds counts. Call
// it once for a sheet: each call adds another set of labels and lowers the sheet again.
void RQGameOver::showEarning(const int* sold, const int* wasted) {
    // Every figure is valued at the price the floor charged or booked, so the net is exactly
    // what the shift added to the day's takings.
    int wasteCost = 0;
    // The cost covers every waste kind, while the loop below prints only the first
    // kShownWasteKinds, so any further kind counts in the net without a figure of its own.
    for (int m = 0; m < RQGameViewLayer::kWasteKinds; ++m) wasteCost += wasted[m] * RQGameViewLayer::wastedMaterialPrice[m];
    for (int m = 0; m < kShownWasteKinds; ++m) {
        // Waste is shown as a loss: three pieces at a price of 2 print -6.
        wasteAmount[m] = -(wasted[m] * RQGameViewLayer::wastedMaterialPrice[m]);
        addFigure(wasteAmount[m], kWastePoints[m]);
    }
    burgerRevenue = revenue(sold, kFirstBurger, kLastBurger);
    addFigure(burgerRevenue, kBurgerPoint);
    friesRevenue = revenue(sold, kFries, kFries);
    addFigure(friesRevenue, kFriesPoint);
    drinkRevenue = revenue(sold, kFirstDrink, kLastDrink);
    addFigure(drinkRevenue, kDrinkPoint);
    for (int d = 0; d < 3; ++d) {
        dessertRevenue[d] = revenue(sold, kFirstDessert + d, kFirstDessert + d);
        addFigure(dessertRevenue[d], kDessertPoints[d]);
    }
    hotDogRevenue = revenue(sold, kFirstHotDog, kLastHotDog);
    addFigure(hotDogRevenue, kHotDogPoint);
    netEarning = revenue(sold, 0, RQGameViewLayer::kSoldKinds - 1) - wasteCost;
    addFigure(netEarning, kNetPoint);

    // The labels are children and move down with the sheet, while the touch areas stay fixed on
    // the screen.
    setPosition(getPositionX(), getPositionY() - kDropAfterFilling);
}

void RQGameOver::addFigure(int value, gv::Vec2 at) {
    gv::Label* label = gv::Label::create(std::to_string(value), "Arial", kFigureFontSize);
    if (!label) return;
    label->setColor(gv::kBlack);
    // The left edge is anchored, so figures start at the same x whatever their number of digits.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    addChild(label);
}

void RQGameOver::declareTapTargets(gv::TapTargets& targets) {
    targets.addOnScreen(this, kNextArea);
    // Both targets belong to the same node, so the part number tells replay from next.
    targets.addOnScreen(this, kReplayArea).part = 1;
}

// A sheet entered at frame 100 is settled from frame 100 + kSettleFrames on, which keeps a tap
// meant for the floor from leaving the sheet at once.
bool RQGameOver::isSettled() const {
    return gv::Director::instance().getTotalFrames() - shownAtFrame >= kSettleFrames;
}

bool RQGameOver::onTouchBegan(gv::Touch* touch) {
    if (!isSettled()) return true;  // taken from everything below, and left at that
    // The areas are fixed on the screen, where the sheet's buttons are drawn once it has moved.
    const gv::Vec2 p = touch->getLocation();
    gv::Director& director = gv::Director::instance();
    // Acts as soon as the finger lands; the end of the touch has no part in it.
    if (kNextArea.containsPoint(p)) {
        if (prefs::hasMusic()) {
            gv::Audio::instance().preloadBackgroundMusic(ScreenKit::kBackgroundMusic);
            gv::Audio::instance().playBackgroundMusic(ScreenKit::kBackgroundMusic, true);
        }
        director.replaceScene(RQChoosingView::modeScene());
    } else if (kReplayArea.containsPoint(p)) {
        // Replay silences the background music, whereas next starts it if the player has music on.
        gv::Audio::instance().stopBackgroundMusic();
        director.replaceScene(RQGameView::scene());
    }
    return true;
}

void RQGameOver::onTouchMoved(gv::Touch*) {}
void RQGameOver::onTouchEnded(gv::Touch*) {}

// Waits like the touches do, then starts a new shift rather than going back to the choices.
void RQGameOver::keyBackClicked() {
    if (!isSettled()) return;
    gv::log("Android- KeyBackClicked!");
    gv::Director::instance().replaceScene(RQGameView::scene());
}

RQGameOver::Snapshot RQGameOver::snapshot() const {
    Snapshot s;
    s.netEarning = netEarning;
    std::copy(std::begin(wasteAmount), std::end(wasteAmount), s.wasteAmount.begin());
    s.burgerRevenue = burgerRevenue;
    s.friesRevenue = friesRevenue;
    s.drinkRevenue = drinkRevenue;
    // The names count from 1 and the array from 0: dessert1Revenue is dish code 8.
    s.dessert1Revenue = dessertRevenue[0];
    s.dessert2Revenue = dessertRevenue[1];
    s.dessert3Revenue = dessertRevenue[2];
    s.hotDogRevenue = hotDogRevenue;
    return s;
}
