// The tutorial's scene: the still floor, the customers and their bubbles, the display-only
// stations, the finger's step mechanics and the ways out. The script itself is in
// RQGameHelpViewLessons.cpp.
#include "tutorial/RQGameHelpView.h"

#include <algorithm>
#include <iterator>

#include "floor/RQAdHandler.h"
#include "gv/Engine.h"
#include "screens/RQGameMenu.h"
#include "screens/RQOpeningView.h"
#include "stations/StationKit.h"

namespace {

// Still floor layout, design points.
constexpr float kMiddleBackgroundY = 244;
constexpr float kTableGap = 60;
constexpr float kTableLift = 5;
constexpr float kFirstCustomerXPos = 235;
constexpr float kSecondCustomerXPos = 405;
// Customers stand in front of the upper background (-2) but behind the middle one, which is added
// at z 0.
constexpr int kCustomerZ = -1;
constexpr int kUpperBackgroundZ = -2;
constexpr int kCircleZ = 1;

// Shelf of the grill station.
constexpr float kShelfGap = 10;
// Each higher row is moved this much further left, so the rows are slanted rather than stacked
// straight.
constexpr float kShelfRowShift = 10;
constexpr float kShelfRowGap = 4;

// Icons of the first order, by the tutorial's picture code (1..7).
const char* const kOrderPictures[] = {nullptr,
                                      "RQNormalHamburg.png",
                                      "RQLettuceHamburg.png",
                                      "RQCheeseHamburg.png",
                                      "RQDoubleHamburg.png",
                                      "RQDrinkSoda.png",
                                      "RQDrinkCoffee.png",
                                      "RQChips.png"};

using StationKit::pictureSize;
using StationKit::addSprite;

}  // namespace

// --- creation ----------------------------------------------------------------------------------

gv::Scene* RQGameHelpView::scene() {
    gv::Scene* scene = gv::Scene::create();
    if (scene) {
        if (RQGameHelpView* view = RQGameHelpView::create()) scene->addChild(view);
    }
    return scene;
}

RQGameHelpView* RQGameHelpView::create() { return gv::makeAuto<RQGameHelpView>(); }

RQGameHelpView::~RQGameHelpView() = default;

// Order matters here: the customers must exist before their bubbles, which are placed from the
// customers' positions, and the buttons and stations are built before start sets the finger
// moving. formerViewTag is set here to kAsScene, so a caller that opens the tutorial over the
// pause menu has to call setFormerViewTag after create.
bool RQGameHelpView::init() {
    if (!gv::Layer::init()) return false;
    steakCount = 0;
    burgerStackX = kBurgerStackX;
    burgerStackY = kBurgerStackStartY;

    const gv::Size win = gv::Director::instance().getWinSize();
    const float W = win.width, H = win.height;

    const gv::Size upside = pictureSize("RQGameViewBkUpside.png");
    addSprite(this, "RQGameViewBkUpside.png", {W / 2, H - upside.height / 2}, kUpperBackgroundZ);
    addSprite(this, "RQGameViewBkMiddle.png", {W / 2, kMiddleBackgroundY});
    const float B = pictureSize("RQGameViewBkBelow.png").height;
    addSprite(this, "RQGameViewBkBelow.png", {W / 2, B / 2});
    const gv::Size cloth = pictureSize("RQGameViewTableCloth.png");
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        // The cloths run from right to left, each a width plus kTableGap from the last. With 140
        // wide cloths their centres lie at W - 70, W - 270, W - 470 and W - 670.
        addSprite(this, "RQGameViewTableCloth.png",
                    {W - (cloth.width / 2 + fi * cloth.width + kTableGap * fi), cloth.height / 2 + B + kTableLift});
    }

    const float h1 = pictureSize("RQGameViewCustomer11.png").height;
    // Half the height is added so that the picture's bottom edge sits on kCustomerBaseY: a 160
    // high customer is centred at 331.
    customerOne = addSprite(this, "RQGameViewCustomer11.png", {kFirstCustomerXPos, h1 / 2 + kCustomerBaseY}, kCustomerZ);
    const float h2 = pictureSize("RQGameViewCustomer21.png").height;
    customerTwo = addSprite(this, "RQGameViewCustomer21.png", {kSecondCustomerXPos, h2 / 2 + kCustomerBaseY}, kCustomerZ);

    initOrderDialog();
    initOrderDialog2();

    createGameViewMenu();
    createGameViewTrashMenu();
    createGameViewSettingMenu();

    // Display only: back tag 2 keeps every station's hands off the touches, and keeps the
    // grill station from standing in for a shift's own when the tutorial runs over one.
    kitchen.buildStations();

    formerViewTag = kAsScene;
    createGameHelpViewReturnMenu();
    start();

    setKeypadEnabled(true);
    return true;
}

void RQGameHelpView::onEnter() {
    gv::Layer::onEnter();
    registerTargetedTouch(kTouchPriority, false);
    RQAdHandler::callAndroidFunction(kHostStatus);
}

bool RQGameHelpView::onTouchBegan(gv::Touch*) { return true; }

RQGameHelpView::Snapshot RQGameHelpView::snapshot() const {
    Snapshot s;
    s.steakCount = steakCount;
    s.burgerStackX = burgerStackX;
    s.burgerStackY = burgerStackY;
    s.burgerLayers = burgerLayers.size();
    s.hotDogItems = hotDogItems.size();
    s.demoSausages = demoSausages.size();
    s.orderOneIcons = orderOneIcons.size();
    s.orderTwoIcons = orderTwoIcons.size();
    s.orderOneCount = orderOneCount;
    std::copy(std::begin(orderOneItems), std::end(orderOneItems), s.orderOneItems.begin());
    s.formerViewTag = formerViewTag;
    s.step = stepName;
    return s;
}

// --- the still floor ---------------------------------------------------------------------------

void RQGameHelpView::initOrderDialog() {
    orderOneCount = kFirstOrderCount;
    orderOneItems[0] = 4;  // double burger
    orderOneItems[1] = 6;  // coffee
    orderOneItems[2] = 7;  // fries
    orderDialogOne = gv::Layer::create();
    if (!orderDialogOne) return;
    addChild(orderDialogOne);
    if (!customerOne) return;
    const gv::Size bubbleSize = pictureSize("RQCustomerOrder.png");
    const gv::Vec2 c = customerOne->getPosition();
    gv::Sprite* bubble = addSprite(orderDialogOne, "RQCustomerOrder.png",
                                     {c.x - 3 * bubbleSize.width / 4, c.y + bubbleSize.height / 3});
    std::vector<const char*> pictures;
    // The codes index kOrderPictures directly and unchecked, so they must stay within 1..7; entry
    // 0 holds no picture.
    for (int i = 0; i < orderOneCount; ++i) pictures.push_back(kOrderPictures[orderOneItems[i]]);
    addOrderIcons(orderDialogOne, bubble, pictures, orderOneIcons);
}

void RQGameHelpView::initOrderDialog2() {
    orderDialogTwo = gv::Layer::create();
    if (!orderDialogTwo) return;
    addChild(orderDialogTwo);
    if (!customerTwo) return;
    const gv::Size bubbleSize = pictureSize("RQCustomerOrder.png");
    const gv::Vec2 c = customerTwo->getPosition();
    gv::Sprite* bubble = addSprite(orderDialogTwo, "RQCustomerOrder.png",
                                     {c.x - 3 * bubbleSize.width / 4, c.y + bubbleSize.height / 3});
    addOrderIcons(orderDialogTwo, bubble, {"RQHotDog3.png"}, orderTwoIcons);
}

// Spreads the icons round the bubble's centre by how many there are: one sits on the centre, two
// lie one above the other, three form a triangle with the first at the bottom. The icons are kept
// in bubble order, on which dropOrderIcon relies.
void RQGameHelpView::addOrderIcons(gv::Layer* dialog, gv::Sprite* bubble, const std::vector<const char*>& pictures,
                                   gv::RefVector<gv::Sprite>& icons) {
    if (!bubble) return;
    const gv::Vec2 b = bubble->getPosition();
    const std::size_t count = pictures.size();
    for (std::size_t i = 0; i < count; ++i) {
        gv::Sprite* icon = gv::Sprite::create(pictures[i]);
        // The spot depends on i and the full count, so an icon that fails to load leaves a gap and
        // the others stay where they belong.
        if (!icon) continue;
        const gv::Size s = icon->getContentSize();
        gv::Vec2 at = b;
        if (count == 2) at = i == 0 ? gv::Vec2(b.x, b.y - s.height / 2) : gv::Vec2(b.x, b.y + s.height / 2);
        if (count == 3) {
            // For 40 by 30 icons and a bubble at (100, 200) the places are (100, 185), (120, 215)
            // and (80, 215).
            if (i == 0) at = {b.x, b.y - s.height / 2};
            else if (i == 1) at = {b.x + s.width / 2, b.y + s.height / 2};
            else at = {b.x - s.width / 2, b.y + s.height / 2};
        }
        icon->setPosition(at);
        dialog->addChild(icon);
        icons.pushBack(icon);
    }
}

void RQGameHelpView::createGameViewMenu() { kitchen.placeButtons(); }

void RQGameHelpView::createGameViewTrashMenu() {
    const gv::Size s = pictureSize("RQGameViewTrashCan.png");
    addSprite(this, "RQGameViewTrashCan.png", {s.width / 2, s.height / 2}, 0, kTrashCanTag);
}

void RQGameHelpView::createGameViewSettingMenu() {
    const gv::Size win = gv::Director::instance().getWinSize();
    const gv::Size s = pictureSize("RQGameViewMenuSetting.png");
    addSprite(this, "RQGameViewMenuSetting.png", {win.width - 3 * s.width / 4, win.height - s.height / 2}, 0,
                kSettingButtonTag);
}

// --- layout points of the script ---------------------------------------------------------------

gv::Vec2 RQGameHelpView::shelfSaucer(int row, int column) const {
    const float W = gv::Director::instance().getWinSize().width;
    const gv::Size s = pictureSize("RQHamburgLayerSaucer.png");
    const float r = static_cast<float>(row), k = static_cast<float>(column);
    return {W - s.width / 2 - kShelfRowShift * r - k * (s.width + kShelfGap), s.height / 2 + r * (s.height + kShelfRowGap)};
}

gv::Vec2 RQGameHelpView::shelfArrow(int row, int column) const {
    return shelfSaucer(row, column) + gv::Vec2(0, pictureSize("RQHamburgLayerSaucer.png").height / 2);
}

gv::Vec2 RQGameHelpView::dishArrow() const {
    return {kDishPoint.x, pictureSize("RQHamburgSaucer.png").height / 2 + kDishPoint.y};
}

// Looks the button up by tag at each call; a missing one gives the origin, so the finger would
// travel to the lower left corner.
gv::Vec2 RQGameHelpView::buttonPoint(int tag) const {
    const gv::Node* button = getChildByTag(tag);
    return button ? button->getPosition() : gv::Vec2();
}

gv::Vec2 RQGameHelpView::buttonArrow(int tag) const {
    const gv::Node* button = getChildByTag(tag);
    return button ? button->getPosition() + gv::Vec2(0, button->getContentSize().height) : gv::Vec2();
}

// --- step mechanics ----------------------------------------------------------------------------

void RQGameHelpView::beginStep(const char* name, bool circle) {
    stepName = name;
    if (circle && finger) showCircle(finger->getPosition());
}

void RQGameHelpView::pointArrowAt(gv::Vec2 point) {
    if (arrow) arrow->setPosition(point);
}

// Travel time follows from distance and speed: 300 points at kNormalSpeed take 2 seconds. The
// distance is measured now, so the finger must not be moved between this call and the end of the
// delay. Without a finger nothing is queued and the script halts at the current step.
void RQGameHelpView::moveFinger(gv::Vec2 target, float speed, float delay, Step next) {
    if (!finger) return;
    const float seconds = finger->getPosition().distance(target) / speed;
    std::vector<gv::FiniteTimeAction*> moves;
    if (delay > 0) moves.push_back(gv::DelayTime::create(delay));
    moves.push_back(gv::MoveTo::create(seconds, target));
    fingerThen(std::move(moves), next);
}

// Appends the call of the next step to the moves and runs them as one sequence on the finger. The
// next step starts from the end of that sequence, which is what keeps the steps from overlapping.
void RQGameHelpView::fingerThen(std::vector<gv::FiniteTimeAction*> moves, Step next) {
    if (!finger) return;
    moves.push_back(gv::CallFunc::create([this, next] { (this->*next)(); }));
    finger->runAction(gv::Sequence::create(std::move(moves)));
}

void RQGameHelpView::showCircle(gv::Vec2 point) {
    gv::Sprite* circle = gv::Sprite::create("RQCircle.png");
    if (!circle) return;
    circle->setPosition(point);
    circle->setScale(kCircleStartScale);
    addChild(circle, kCircleZ);
    circle->runAction(gv::Sequence::create(gv::ScaleTo::create(kCircleSeconds, 1.0f),
                                           gv::CallFuncN::create([this](gv::Node* n) { removeCircle(n); })));
}

void RQGameHelpView::removeCircle(gv::Node* circle) {
    if (circle) circle->removeFromParent();
}

gv::Sprite* RQGameHelpView::addDish(const char* picture, gv::Vec2 at) { return addSprite(this, picture, at); }

// Dish pointers are plain and the parent holds the sprite, so the caller's pointer is cleared
// through the reference; a later removeDish on it then does nothing.
void RQGameHelpView::removeDish(gv::Sprite*& dish) {
    if (dish) dish->removeFromParent();
    dish = nullptr;
}

void RQGameHelpView::dropOrderIcon(gv::RefVector<gv::Sprite>& icons, bool first) {
    if (icons.empty()) return;
    const std::size_t i = first ? 0 : icons.size() - 1;
    icons.at(i)->removeFromParent();
    icons.erase(i);
}

// The bubble goes at once, and the next step waits until the customer has walked out. Without a
// customer the next step runs straight away, so the script goes on.
void RQGameHelpView::sendCustomerAway(gv::Sprite* customer, gv::Layer*& dialog, Step next) {
    if (dialog) dialog->removeFromParent();
    dialog = nullptr;
    if (!customer) {
        (this->*next)();
        return;
    }
    // Half a width beyond the left edge hides the centred picture fully: a 100 wide customer ends
    // at x -50.
    const gv::Vec2 out{-customer->getContentSize().width / 2, customer->getPositionY()};
    customer->runAction(gv::Sequence::create(gv::MoveTo::create(kCustomerLeaveSeconds, out),
                                             gv::CallFunc::create([this, next] { (this->*next)(); })));
}

// --- the ways out ------------------------------------------------------------------------------

void RQGameHelpView::createGameHelpViewReturnMenu() {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu);
    gv::MenuItemImage* item =
        gv::MenuItemImage::create("RQBack.png", "RQBack.png", [this](gv::MenuItem* sender) { returnCallback(sender); });
    if (!item) return;
    const float W = gv::Director::instance().getWinSize().width;
    const gv::Size s = item->getContentSize();
    item->setPosition(W - s.width / 2, s.height / 2);
    menu->addChild(item, 0);
}

void RQGameHelpView::returnCallback(gv::MenuItem*) { leave(); }

void RQGameHelpView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    leave();
}

// Both ways out and helpOver end here. As a scene of its own the tutorial is replaced by a new
// opening view; over the pause menu it only takes itself off its parent. Callers must not touch
// the layer afterwards, as it may be gone.
void RQGameHelpView::leave() {
    if (formerViewTag == kAsScene) {
        gv::Director::instance().replaceScene(RQOpeningView::scene());
        return;
    }
    gv::Node* parent = getParent();
    if (!parent) return;
    // The menu is told before the layer goes; a parent of another type is just skipped.
    if (auto* menu = dynamic_cast<RQGameMenu*>(parent)) menu->setGoToHelp(false);
    // Removing drops the parent's hold; keep this layer alive until the call returns.
    gv::RefPtr<RQGameHelpView> hold(this);
    removeFromParent();
}
