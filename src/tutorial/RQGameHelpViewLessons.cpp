// The tutorial's script: the grill lesson (a double burger), the drink lesson (a coffee with
// milk), the fries lesson, the first customer paying, the hot-dog lesson (hot dog 3) and the
// end. Each step shows its tap, changes the dishes, moves the arrow and sends the finger on
// to the next place; the finger's arrival starts the next step.
#include "tutorial/RQGameHelpView.h"

#include "gv/Engine.h"
#include "stations/StationKit.h"

namespace {

using V = RQGameHelpView;

constexpr int kArrowZ = 1;
constexpr int kFingerZ = 2;  // over everything it points at

// Grill station points, design units.
constexpr gv::Vec2 kSteakContainerTap{143, 100};
constexpr float kSteakContainerArrowLift = 50;  // above half the container's height
constexpr float kStoveX = 265;
constexpr float kStoveBaseY = 110;
constexpr gv::Vec2 kSausageContainerTap{143, 160.5f};
constexpr gv::Vec2 kSausageContainerArrow{143, 210.5f};
constexpr gv::Vec2 kSausageGrillTap{395, 104.5f};
constexpr gv::Vec2 kSausageGrillArrow{395, 156.5f};
constexpr float kSausageX = 395;
// Top to bottom, 30 points apart. The order counts: pressHotDogTomato takes the last one added,
// which has to be the lowest.
constexpr float kSausageYs[] = {164.5f, 134.5f, 104.5f, 74.5f, 44.5f};
constexpr gv::Vec2 kSaladContainerTap{112, 270};
constexpr gv::Vec2 kSaladContainerArrow{112, 327};

// Drink station points.
constexpr gv::Vec2 kCupsTap{562, 101.5f};
constexpr float kMachineLeftOfCentre = 100;  // the coffee tap stands this far left of W/2
constexpr float kCupY = 55;

// Fries station points.
constexpr gv::Vec2 kFriesContainerTap{659, 102};
constexpr gv::Vec2 kPanTap{499, 102};
constexpr gv::Vec2 kBoxTap{183, 160};

// The codes are the layers of the double burger from the bottom up; 2 and 4 are its two steaks and
// share a picture. Any other code gives nullptr, which addHamburgMaterial takes as nothing to add.
const char* burgerLayerPicture(int n) {
    switch (n) {
        case 1: return "RQHamburgLayerBreadBelow.png";
        case 2:
        case 4: return "RQSteak5.png";
        case 3: return "RQHamburgLayerLettuce.png";
        case 5: return "RQHamburgLayerBreadUpside.png";
        default: return nullptr;
    }
}

const char* hotDogItemPicture(int n) {
    switch (n) {
        case 1: return "RQHotDogBread.png";
        case 3: return "RQHotDogLettuce.png";
        case 4: return "RQHotDogTomato.png";
        case 5: return "RQHotDogSalad.png";
        default: return "RQHotDogSausage.png";
    }
}

float heightOf(const char* file) { return StationKit::pictureSize(file).height; }
float widthOf(const char* file) { return StationKit::pictureSize(file).width; }

gv::Vec2 tableArrow(gv::Vec2 table) { return {table.x, V::kTableArrowY}; }

}  // namespace

// --- the demonstration dishes --------------------------------------------------------------------

void RQGameHelpView::addHamburgMaterial(int n) {
    const char* picture = burgerLayerPicture(n);
    if (!picture) return;
    gv::Sprite* layer = gv::Sprite::create(picture);
    if (layer) {
        layer->setPosition(burgerStackX, burgerStackY);
        addChild(layer);
        burgerLayers.pushBack(layer);
    }
    // Raised even when the picture did not load, so the layers after it keep their heights.
    burgerStackY += kBurgerLayerStep;
}

void RQGameHelpView::removeHamburgFromContainer() {
    while (!burgerLayers.empty()) {
        burgerLayers.back()->removeFromParent();
        burgerLayers.popBack();
    }
}

void RQGameHelpView::addHotDogMaterial(int n) {
    gv::Sprite* item = gv::Sprite::create(hotDogItemPicture(n));
    if (!item) return;
    // All the parts share one point and the later ones are drawn over the earlier, so the order of
    // calls makes the dish: the script adds 1, 2, 4 and 5.
    item->setPosition(kDishPoint);
    addChild(item);
    hotDogItems.pushBack(item);
}

void RQGameHelpView::turnOver() {
    // Lasts as long as the finger's swipe in tapSteak, so the turn and the swipe end together.
    if (demoSteak) demoSteak->runAction(gv::OrbitCamera::create(kSwipeSeconds, 10, 0, 0, 180, 0, 90));
}

// --- start and the grill lesson ------------------------------------------------------------------

void RQGameHelpView::start() {
    stepName = "start";
    const float W = gv::Director::instance().getWinSize().width;
    finger = gv::Sprite::create("RQFinger.png");
    if (finger) {
        // The anchor is the picture's top left corner, so a position given to the finger is where
        // its tip points.
        finger->setAnchorPoint({0, 1});  // the fingertip taps
        finger->setPosition(W, 0);
        addChild(finger, kFingerZ);
    }
    arrow = gv::Sprite::create("RQArrow.png");
    if (arrow) {
        arrow->setPosition(shelfArrow(1, 0));
        addChild(arrow, kArrowZ);
        // The rounds make the blinking endless in practice: 1073741824 times 0.8 seconds is about
        // 27 years.
        arrow->runAction(gv::Repeat::create(gv::Blink::create(kArrowBlinkSeconds, 1), kArrowBlinkRounds));
    }
    moveFinger(shelfSaucer(1, 0), kNormalSpeed, 0, &V::pressSteakContainer);
}

// Runs twice, once for each steak. The finger has just tapped a shelf saucer, so that part is put
// on the stack here, and steakCount tells later which round it is.
void RQGameHelpView::pressSteakContainer() {
    beginStep("pressSteakContainer");
    ++steakCount;
    addHamburgMaterial(steakCount == 1 ? 1 : 3);  // the bottom bun, then the lettuce
    const float hC = heightOf("RQHamburgLayerSteakContainer.png");
    pointArrowAt({kSteakContainerTap.x, hC / 2 + kSteakContainerArrowLift});
    moveFinger(kSteakContainerTap, kDoubleSpeed, kPauseSeconds, &V::pressStove);
}

void RQGameHelpView::pressStove() {
    beginStep("pressStove");
    const float hS = heightOf("RQHamburgLayerStove.png");
    pointArrowAt({kStoveX, hS / 2 + kStoveBaseY});
    // The finger aims lower than the arrow: with a stove 200 high the arrow stands at y 210 and
    // the finger goes to 160.
    moveFinger({kStoveX, hS / 4 + kStoveBaseY}, kNormalSpeed, kPauseSeconds, &V::tapSteak);
}

void RQGameHelpView::tapSteak() {
    beginStep("tapSteak");
    if (!finger) return;
    const gv::Vec2 at = finger->getPosition();
    removeDish(demoSteak);
    demoSteak = addDish("RQSteak5.png", at);
    turnOver();
    // The swipe across the steak while it turns over.
    const float w = demoSteak ? demoSteak->getContentSize().width : widthOf("RQSteak5.png");
    // The finger jumps to the steak's left edge and slides to its right: with a 60 wide steak at x
    // 265 it goes from 235 to 295 in 2 seconds.
    finger->setPosition(at.x - w / 2, at.y);
    fingerThen({gv::MoveTo::create(kSwipeSeconds, {at.x + w / 2, at.y})}, &V::moveSteakToHamburgContainer);
}

void RQGameHelpView::moveSteakToHamburgContainer() {
    beginStep("moveSteakToHamburgContainer", false);
    pointArrowAt(dishArrow());
    // The two rounds part here: with steakCount 1 the finger goes straight on to pressLettuce,
    // with 2 it rests a second and goes to pressBreadUpside. The steak itself stays on the stove
    // until that step removes it.
    const bool firstSteak = steakCount < 2;
    moveFinger(kDishPoint, kNormalSpeed, firstSteak ? 0 : kPauseSeconds,
               firstSteak ? &V::pressLettuce : &V::pressBreadUpside);
}

// The first steak leaves the stove and joins the stack as layer 2. The finger then goes to the
// lettuce saucer and pressSteakContainer runs a second time, where the lettuce becomes layer 3.
void RQGameHelpView::pressLettuce() {
    beginStep("pressLettuce");
    removeDish(demoSteak);
    addHamburgMaterial(2);
    pointArrowAt(shelfArrow(1, 1));
    moveFinger(shelfSaucer(1, 1), kNormalSpeed, kPauseSeconds, &V::pressSteakContainer);
}

void RQGameHelpView::pressBreadUpside() {
    beginStep("pressBreadUpside");
    removeDish(demoSteak);
    addHamburgMaterial(4);
    pointArrowAt(shelfArrow(2, 1));
    moveFinger(shelfSaucer(2, 1), kNormalSpeed, kPauseSeconds, &V::selectHamburg);
}

void RQGameHelpView::selectHamburg() {
    beginStep("selectHamburg");
    addHamburgMaterial(5);
    pointArrowAt(dishArrow());
    moveFinger(kDishPoint, kNormalSpeed, kPauseSeconds, &V::offerHamburg);
}

// Only the finger travels; the burger stays on its saucer until showDrinkHelp clears it. From
// (530, 51.5) to (235, 230) is about 345 points, so 2.3 seconds at kNormalSpeed after the pause.
void RQGameHelpView::offerHamburg() {
    beginStep("offerHamburg");
    pointArrowAt(tableArrow(kFirstTablePoint));
    moveFinger(kFirstTablePoint, kNormalSpeed, kPauseSeconds, &V::showDrinkHelp);
}

// --- the drink lesson --------------------------------------------------------------------------

void RQGameHelpView::showDrinkHelp() {
    beginStep("showDrinkHelp");
    removeHamburgFromContainer();
    dropOrderIcon(orderOneIcons, true);  // the burger
    pointArrowAt(buttonArrow(kDrinkButtonTag));
    moveFinger(buttonPoint(kDrinkButtonTag), kNormalSpeed, 0, &V::pressDrinkCups);
}

void RQGameHelpView::pressDrinkCups() {
    beginStep("pressDrinkCups");
    kitchen.show(RQKitchen::kDrink);
    pointArrowAt({kCupsTap.x, heightOf("RQCups.png") / 2 + kCupsTap.y});
    moveFinger(kCupsTap, kTripleSpeed, 0, &V::pressCoffee);
}

void RQGameHelpView::pressCoffee() {
    beginStep("pressCoffee");
    const float W = gv::Director::instance().getWinSize().width;
    const float hK = heightOf("RQCoffeeContainer.png");
    pointArrowAt({W / 2 - kMachineLeftOfCentre, hK});
    moveFinger({W / 2 - kMachineLeftOfCentre, hK / 2}, kTwoThirdsSpeed, 0, &V::pressMilkContainer);
}

void RQGameHelpView::pressMilkContainer() {
    beginStep("pressMilkContainer");
    if (finger) {
        removeDish(coffeeCup);
        // The finger stands at the coffee tap, W/2 - 100, so its x places the cup; kCupY fixes the
        // height.
        coffeeCup = addDish("RQFullCoffeeCup.png", {finger->getPositionX(), kCupY});
    }
    const float W = gv::Director::instance().getWinSize().width;
    // Loaded only to be measured and never added to the layer; a missing picture counts as zero
    // size.
    gv::Sprite* milk = gv::Sprite::create("RQMilkContainer.png");
    const gv::Size m = milk ? milk->getContentSize() : gv::Size();
    // An 80 wide container puts the point at W/2 - 20, one container width right of the coffee
    // tap.
    const float x = W / 2 + m.width - kMachineLeftOfCentre;
    pointArrowAt({x, m.height});
    moveFinger({x, m.height / 2}, kNormalSpeed, 0, &V::offerDrink);
}

// The plain coffee gives way to the one with milk, which appears at the finger's x, now that of
// the milk container. The cup stays there until showChipsHelp removes it.
void RQGameHelpView::offerDrink() {
    beginStep("offerDrink");
    removeDish(coffeeCup);
    if (finger) {
        removeDish(coffeeWithMilkCup);
        coffeeWithMilkCup = addDish("RQFullCoffeeWithMilkCup.png", {finger->getPositionX(), kCupY});
    }
    pointArrowAt(tableArrow(kFirstTablePoint));
    moveFinger(kFirstTablePoint, kNormalSpeed, kPauseSeconds, &V::showChipsHelp);
}

// --- the fries lesson --------------------------------------------------------------------------

void RQGameHelpView::showChipsHelp() {
    beginStep("showChipsHelp");
    removeDish(coffeeWithMilkCup);
    dropOrderIcon(orderOneIcons, true);  // the coffee
    pointArrowAt(buttonArrow(kFriesButtonTag));
    moveFinger(buttonPoint(kFriesButtonTag), kNormalSpeed, 0, &V::pressChipsContainer);
}

void RQGameHelpView::pressChipsContainer() {
    beginStep("pressChipsContainer");
    kitchen.show(RQKitchen::kFries);
    pointArrowAt({kFriesContainerTap.x, heightOf("RQChipsContainer.png") / 2 + kFriesContainerTap.y});
    moveFinger(kFriesContainerTap, kTripleSpeed, 0, &V::pressPan);
}

void RQGameHelpView::pressPan() {
    beginStep("pressPan");
    pointArrowAt({kPanTap.x, heightOf("RQChipsLayerPan2.png") / 2 + kPanTap.y});
    moveFinger(kPanTap, kNormalSpeed, 0, &V::pressBox);
}

void RQGameHelpView::pressBox() {
    beginStep("pressBox");
    if (finger) {
        removeDish(friesSprite);
        // The finger is still at the pan here, so this is where the fries appear; the next move
        // takes it to the boxes.
        friesSprite = addDish("RQChipsLayerChips.png", finger->getPosition());
    }
    pointArrowAt({kBoxTap.x, heightOf("RQChipsLayerBox.png") / 2 + kBoxTap.y});
    moveFinger(kBoxTap, kTwoThirdsSpeed, 0, &V::offerChips);
}

void RQGameHelpView::offerChips() {
    beginStep("offerChips");
    removeDish(friesSprite);
    if (finger) {
        removeDish(friesBoxSprite);
        friesBoxSprite = addDish("RQChipsLayerBoxWithChips.png", finger->getPosition());
    }
    pointArrowAt(tableArrow(kFirstTablePoint));
    moveFinger(kFirstTablePoint, kNormalSpeed, kPauseSeconds, &V::offerChipsOver);
}

void RQGameHelpView::offerChipsOver() {
    beginStep("offerChipsOver");
    removeDish(friesBoxSprite);
    dropOrderIcon(orderOneIcons, false);  // the fries
    // No finger move follows, so it rests at the table until the customer has gone, and
    // clearTheTable can use its position for the money.
    sendCustomerAway(customerOne, orderDialogOne, &V::clearTheTable);
}

void RQGameHelpView::clearTheTable() {
    beginStep("clearTheTable", false);
    if (!finger) return;
    removeDish(moneySprite);
    moneySprite = addDish("RQMoney.png", finger->getPosition());
    pointArrowAt(tableArrow(kFirstTablePoint));
    // The pulse runs on the finger, not on the money: one second's rest, then half a second up to
    // 1.2 and half back to 1, 2 seconds in all. As it scales about its tip, it keeps pointing at
    // the same spot.
    fingerThen({gv::DelayTime::create(kPauseSeconds), gv::ScaleTo::create(kMoneyPulseSeconds, kMoneyPulseScale),
                gv::ScaleTo::create(kMoneyPulseSeconds, 1.0f)},
               &V::showHotDogHelp);
}

// --- the hot-dog lesson ------------------------------------------------------------------------

void RQGameHelpView::showHotDogHelp() {
    beginStep("showHotDogHelp");
    removeDish(moneySprite);
    pointArrowAt(buttonArrow(kGrillButtonTag));
    moveFinger(buttonPoint(kGrillButtonTag), kNormalSpeed, 0, &V::pressHotDogBread);
}

void RQGameHelpView::pressHotDogBread() {
    beginStep("pressHotDogBread");
    kitchen.show(RQKitchen::kGrill);
    pointArrowAt(shelfArrow(0, 1));
    moveFinger(shelfSaucer(0, 1), kNormalSpeed, kPauseSeconds, &V::addHotDogBread);
}

// From here on each part takes two moves, to its source and to the dish. The part itself is added
// by the step after, when the finger is over the dish: the bun of this step appears in
// pressHotDogSausage.
void RQGameHelpView::addHotDogBread() {
    beginStep("addHotDogBread");
    pointArrowAt(dishArrow());
    moveFinger(kDishPoint, kNormalSpeed, kPauseSeconds, &V::pressHotDogSausage);
}

void RQGameHelpView::pressHotDogSausage() {
    beginStep("pressHotDogSausage");
    addHotDogMaterial(1);
    pointArrowAt(kSausageContainerArrow);
    moveFinger(kSausageContainerTap, kNormalSpeed, kPauseSeconds, &V::pressHotDogStove);
}

void RQGameHelpView::pressHotDogStove() {
    beginStep("pressHotDogStove");
    for (float y : kSausageYs) {
        if (gv::Sprite* sausage = addDish("RQSausage1.png", {kSausageX, y})) demoSausages.pushBack(sausage);
    }
    pointArrowAt(kSausageGrillArrow);
    moveFinger(kSausageGrillTap, kNormalSpeed, kPauseSeconds, &V::addHotDogSausage);
}

void RQGameHelpView::addHotDogSausage() {
    beginStep("addHotDogSausage");
    pointArrowAt(dishArrow());
    moveFinger(kDishPoint, kNormalSpeed, kPauseSeconds, &V::pressHotDogTomato);
}

void RQGameHelpView::pressHotDogTomato() {
    beginStep("pressHotDogTomato");
    addHotDogMaterial(2);
    // The demonstration sausages are added from the top down, so the last in the list is the one
    // at y 44.5; the other four stay on the grill.
    if (!demoSausages.empty()) {  // the bottom sausage is the one taken
        demoSausages.back()->removeFromParent();
        demoSausages.popBack();
    }
    pointArrowAt(shelfArrow(0, 0));
    moveFinger(shelfSaucer(0, 0), kNormalSpeed, kPauseSeconds, &V::addHotDogTomato);
}

void RQGameHelpView::addHotDogTomato() {
    beginStep("addHotDogTomato");
    pointArrowAt(dishArrow());
    moveFinger(kDishPoint, kNormalSpeed, kPauseSeconds, &V::pressHotDogSalad);
}

void RQGameHelpView::pressHotDogSalad() {
    beginStep("pressHotDogSalad");
    addHotDogMaterial(4);
    pointArrowAt(kSaladContainerArrow);
    moveFinger(kSaladContainerTap, kNormalSpeed, kPauseSeconds, &V::addHotDogSalad);
}

void RQGameHelpView::addHotDogSalad() {
    beginStep("addHotDogSalad");
    pointArrowAt(dishArrow());
    moveFinger(kDishPoint, kNormalSpeed, kPauseSeconds, &V::offerHotDog);
}

void RQGameHelpView::offerHotDog() {
    beginStep("offerHotDog", false);
    addHotDogMaterial(5);  // hot dog 3 is complete
    pointArrowAt(tableArrow(kSecondTablePoint));
    moveFinger(kSecondTablePoint, kNormalSpeed, kPauseSeconds, &V::offerHotDogOver);
}

void RQGameHelpView::offerHotDogOver() {
    beginStep("offerHotDogOver");
    while (!hotDogItems.empty()) {
        hotDogItems.back()->removeFromParent();
        hotDogItems.popBack();
    }
    dropOrderIcon(orderTwoIcons, true);
    sendCustomerAway(customerTwo, orderDialogTwo, &V::clearTheTable2);
}

// The same as clearTheTable, but at the second table, and it ends in helpOver.
void RQGameHelpView::clearTheTable2() {
    beginStep("clearTheTable2", false);
    if (!finger) return;
    removeDish(moneySprite);
    moneySprite = addDish("RQMoney.png", finger->getPosition());
    pointArrowAt(tableArrow(kSecondTablePoint));
    fingerThen({gv::DelayTime::create(kPauseSeconds), gv::ScaleTo::create(kMoneyPulseSeconds, kMoneyPulseScale),
                gv::ScaleTo::create(kMoneyPulseSeconds, 1.0f)},
               &V::helpOver);
}

void RQGameHelpView::helpOver() {
    beginStep("helpOver");
    // Must precede leave, after which this layer, and the kitchen inside it, may no longer exist.
    kitchen.removeStations();
    leave();
}
