/*
 * Runs a drinks and desserts counter. Tapping the cup stack and then an empty machine sends a cup
 * there, a timer fills it in steps, and the full cup can be sent to a customer; coffee first moves
 * on to the milk machine. The filling function maps a cup code to the members and settings of one
 * machine, so the same start and step code serves all four. A has flag is set at the tap and stays
 * until the cup is gone, while a ready flag spans the time from full to sent on. Desserts need no
 * making and do not run out.
 */
#include "stations/RQGameViewDrinkLayer.h"

#include "gv/Actions.h"
#include "gv/Director.h"
#include "gv/ProgressTimer.h"
#include "gv/Sprite.h"
#include "stations/ClearCues.h"
#include "gv/TapTargets.h"
#include "stations/StationKit.h"

namespace {

using namespace StationKit;

constexpr const char* kCoffeeMachinePicture = "RQCoffeeContainer.png";
constexpr const char* kMilkMachinePicture = "RQMilkContainer.png";
constexpr const char* kSodaMachinePicture = "RQSodaContainer.png";
constexpr const char* kJuiceMachinePicture = "RQJuiceContainer.png";
constexpr const char* kCupsPicture = "RQCups.png";
// Used for its size alone: the saucer layout is computed from this picture, while the one below is
// drawn.
constexpr const char* kMeasureSaucerPicture = "RQHamburgLayerSaucer.png";
constexpr const char* kSaucerPicture = "RQHamburgLayerSaucer1.png";
constexpr const char* kDessertPictures[3] = {"RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png",
                                             "RQHamburgLayerDessert3.png"};
constexpr const char* kDessertMarkers[3] = {"RQDessert1Selected.png", "RQDessert2Selected.png",
                                            "RQDessert3Selected.png"};
constexpr const char* kCupsMarker = "RQSelectedCups.png";
constexpr const char* kMugMarker = "RQSelectedCup.png";
constexpr const char* kPaperCupMarker = "RQSelectedCup1.png";
constexpr const char* kEmptyCupPicture = "RQEmptyCup.png";
constexpr const char* kEmptyMugPicture = "RQEmptyCoffeeCup.png";
constexpr const char* kFullJuicePicture = "RQFullJuiceCup.png";
constexpr const char* kFullSodaPicture = "RQFullSodaCup.png";
constexpr const char* kFullCoffeePicture = "RQFullCoffeeCup.png";
constexpr const char* kFullCoffeeWithMilkPicture = "RQFullCoffeeWithMilkCup.png";
constexpr const char* kCoffeeBarPicture = "RQMakeCoffeeProgressPic.png";
constexpr const char* kMilkBarPicture = "RQMakeCoffeeWithMilkProgressPic.png";
constexpr const char* kMilkHintPicture = "milktishi.png";
constexpr const char* kPourSound = "zhuangyinliao.mp3";
constexpr const char* kRefuseSound = "foodBack.mp3";

}  // namespace

RQGameViewDrinkLayer* RQGameViewDrinkLayer::create() { return gv::makeAuto<RQGameViewDrinkLayer>(); }

RQGameViewDrinkLayer::RQGameViewDrinkLayer() : RQStationLayer(kCups) {}

RQGameViewDrinkLayer::~RQGameViewDrinkLayer() = default;

bool RQGameViewDrinkLayer::init() {
    if (!gv::Layer::init()) return false;
    initDrinkMaterial();
    return true;
}

// Lays the counter out from the window size and the picture sizes. The coffee machine is placed
// from the window's middle and the others are set against it edge to edge, in the order juice,
// soda, coffee, milk from left to right. Example without the shift: with W = 1000, a coffee width
// of 200 and a milk width of 100, milk is centred at 500 + 100 + 50 = 650.
void RQGameViewDrinkLayer::initDrinkMaterial() {
    winSize = gv::Director::instance().getWinSize();
    const float W = winSize.width;
    const gv::Size coffeeSize = pictureSize(kCoffeeMachinePicture);
    const float cw = coffeeSize.width, ch = coffeeSize.height;

    coffeeContainer = addSprite(this, kCoffeeMachinePicture, {W / 2 + kMachineShiftX, ch / 2});
    const gv::Size milk = pictureSize(kMilkMachinePicture);
    milkContainer = addSprite(this, kMilkMachinePicture,
                              {W / 2 + cw / 2 + milk.width / 2 + kMachineShiftX, milk.height / 2});
    const gv::Size soda = pictureSize(kSodaMachinePicture);
    sodaContainer = addSprite(this, kSodaMachinePicture,
                              {W / 2 - cw / 2 - soda.width / 2 + kMachineShiftX, soda.height / 2});
    const gv::Size juice = pictureSize(kJuiceMachinePicture);
    const gv::Vec2 sodaPos = positionOf(sodaContainer);
    juiceContainer = addSprite(this, kJuiceMachinePicture,
                               {sodaPos.x - sizeOf(sodaContainer).width / 2 - juice.width / 2, sodaPos.y});
    const gv::Size cupsSize = pictureSize(kCupsPicture);
    cups = addSprite(this, kCupsPicture, {W - cupsSize.width - kCupsRightMargin, ch / 2});

    // Three saucers climb from the bottom right corner, each a little further left.
    const gv::Size saucer = pictureSize(kMeasureSaucerPicture);
    gv::Sprite** desserts[3] = {&dessert1, &dessert2, &dessert3};
    for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // With a saucer of 100 by 40, a step of 10 and a gap of 5, the first stands at (W - 50,
        // 20) and the third at (W - 70, 110).
        const gv::Vec2 at{W - saucer.width / 2 - kSaucerStepX * fi, saucer.height / 2 + fi * (saucer.height + kSaucerGap)};
        addSprite(this, kSaucerPicture, at);
        *desserts[i] = addSprite(this, kDessertPictures[i], at + gv::Vec2{0, kDessertRise});
    }
}

// --- selection ------------------------------------------------------------------------------

void RQGameViewDrinkLayer::showHighLight(int kind) {
    const char* file = nullptr;
    gv::Vec2 at;
    switch (kind) {
        case kDessert1: case kDessert2: case kDessert3:
            file = kDessertMarkers[kind - 1];
            at = getDessertPosition(kind);
            break;
        case kCups: file = kCupsMarker; at = positionOf(cups); break;
        case kCoffeeCup: case kMilkCup: file = kMugMarker; at = getCupPosition(kind); break;
        case kSodaCup: case kJuiceCup: file = kPaperCupMarker; at = getCupPosition(kind); break;
        default: return;
    }
    highLightSprite = addSprite(this, file, at);
    ClearCues::outline(highLightSprite);
}

// --- taps -------------------------------------------------------------------------------------

// What onTouchBegan below answers to, the cups (the starting item) first.
void RQGameViewDrinkLayer::declareItems(gv::TapTargets& targets) {
    for (gv::Sprite* node : {cups, dessert1, dessert2, dessert3, juiceContainer, sodaContainer, coffeeContainer, milkContainer})
        if (node) targets.add(node, node->boundingBox());
}

bool RQGameViewDrinkLayer::onTouchBegan(gv::Touch* touch) {
    if (!takesTaps()) return true;
    // The floor moves hidden stations down; hit tests are made in the station's own space.
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    // A cup is not tested itself: its machine takes the tap for it. Milk has its own handler
    // because it needs a brewed coffee, not an empty cup.
    if (hits(dessert1, p)) toggle(kDessert1);
    else if (hits(dessert2, p)) toggle(kDessert2);
    else if (hits(dessert3, p)) toggle(kDessert3);
    else if (hits(cups, p)) toggle(kCups);
    else if (hits(juiceContainer, p)) tapMachine(kJuiceCup);
    else if (hits(sodaContainer, p)) tapMachine(kSodaCup);
    else if (hits(coffeeContainer, p)) tapMachine(kCoffeeCup);
    else if (hits(milkContainer, p)) tapMilkMachine();
    return true;
}

// Serves juice, soda and coffee; the choices below treat a code that is neither juice nor soda as
// coffee. A machine with a cup toggles that cup's selection, full or not, and an empty machine
// needs the cup stack to be selected.
void RQGameViewDrinkLayer::tapMachine(int cupCode) {
    if (getHasCup(cupCode)) {
        toggle(cupCode);
        return;
    }
    if (highLightType != kCups) return;

    gv::Sprite*& cup = cupCode == kJuiceCup ? juiceCup : cupCode == kSodaCup ? sodaCup : coffeeCup;
    bool& hasCup = cupCode == kJuiceCup ? hasJuiceCup : cupCode == kSodaCup ? hasSodaCup : hasCoffeeCup;
    removeHighLight();
    cup = addSprite(this, cupCode == kCoffeeCup ? kEmptyMugPicture : kEmptyCupPicture, positionOf(cups));
    if (cup) {
        cup->runAction(gv::Sequence::create(gv::MoveTo::create(kCupSeconds, getCupPosition(cupCode)),
                                            gv::CallFunc::create([this, cupCode] { startFilling(cupCode); })));
    } else {
        startFilling(cupCode);
    }
    // Set at the tap, not on arrival: a second tap during the glide finds the machine taken and
    // adds no other cup.
    hasCup = true;
    // The cup just placed is selected, without a marker.
    highLightType = cupCode;
}

void RQGameViewDrinkLayer::tapMilkMachine() {
    if (hasCoffeeWithMilkCup) {
        toggle(kMilkCup);
        return;
    }
    // A coffee still brewing stays where it is.
    if (highLightType != kCoffeeCup || !isCoffeeReady) return;

    removeHighLight();
    // The new sprite starts from where the coffee stands, so it has to be created before coffeeCup
    // is removed.
    coffeeWithMilkCup = addSprite(this, kFullCoffeePicture, positionOf(coffeeCup));
    removeNode(coffeeCup);
    hasCoffeeCup = false;
    // startFilling does not reset this flag. Left true, it would let the next coffee pass as ready
    // while still brewing.
    isCoffeeReady = false;
    if (coffeeWithMilkCup) {
        coffeeWithMilkCup->runAction(
            gv::Sequence::create(gv::MoveTo::create(kToMilkSeconds, getCupPosition(kMilkCup)),
                                 gv::CallFunc::create([this] { coffeeStartToAddMilk(); })));
    } else {
        coffeeStartToAddMilk();
    }
    hasCoffeeWithMilkCup = true;
    highLightType = kMilkCup;
}

// --- filling ----------------------------------------------------------------------------------

RQGameViewDrinkLayer::Filling RQGameViewDrinkLayer::filling(int cupCode) {
    // The result gives access to the members themselves: what startFilling, fillStep and sendCup
    // write through it changes the station's state. Juice and soda use the picture of the full cup
    // as their bar, laid over the cup; coffee and milk have a separate bar at the machine's x.
    // Positions are read at the call, so the cup has to be in place before its bar is made.
    switch (cupCode) {
        case kJuiceCup:
            return {juiceBar, juicePercent, juiceCup, isJuiceReady, kFullJuicePicture, positionOf(juiceCup),
                    kJuiceStartPercent, kJuicePercentStep, kJuiceFullPercent, kFullJuicePicture, "makeJuice"};
        case kSodaCup:
            return {sodaBar, sodaPercent, sodaCup, isSodaReady, kFullSodaPicture, positionOf(sodaCup),
                    kJuiceStartPercent, kJuicePercentStep, kJuiceFullPercent, kFullSodaPicture, "makeSoda"};
        case kCoffeeCup:
            return {coffeeBar, coffeePercent, coffeeCup, isCoffeeReady, kCoffeeBarPicture,
                    {positionOf(coffeeContainer).x, kCoffeeBarY}, 0, kCoffeePercentStep, kFullPercent,
                    kFullCoffeePicture, "makeCoffee"};
        // Meant for kMilkCup, but an unknown code lands here too. sendCup is covered by its
        // getHasCup test, which is false for such a code.
        default:
            return {milkBar, milkPercent, coffeeWithMilkCup, isCoffeeWithMilkReady, kMilkBarPicture,
                    {positionOf(milkContainer).x, kCoffeeBarY}, 0, kMilkPercentStep, kFullPercent,
                    kFullCoffeeWithMilkPicture, "addMilk"};
    }
}

// Runs once the cup has arrived. The count and the bar start from the same value, and the timer
// runs even if no bar could be made, so a missing picture costs the display and not the drink.
// Each machine has its own timer key, which lets them fill at the same time.
void RQGameViewDrinkLayer::startFilling(int cupCode) {
    playEffect(kPourSound);
    Filling f = filling(cupCode);
    f.percent = f.startPercent;
    if (gv::Sprite* picture = gv::Sprite::create(f.barPicture)) {
        f.bar = gv::ProgressTimer::create(picture);
        if (f.bar) {
            f.bar->setType(gv::ProgressTimer::Type::Bar);
            // A midpoint at the bottom and a change in y alone make the bar rise from its lower
            // edge.
            f.bar->setMidpoint({0, 0});
            f.bar->setBarChangeRate({0, 1});
            f.bar->setPercentage(f.startPercent);
            f.bar->setPosition(f.barPosition);
            addChild(f.bar, 0);
        }
    }
    schedule(f.key, [this, cupCode](float) { fillStep(cupCode); }, kFillStep);
}

// Advances one cup by one timer step. Starting from 0 with a step of 5 and a limit of 100, the
// twentieth call would fill it.
void RQGameViewDrinkLayer::fillStep(int cupCode) {
    Filling f = filling(cupCode);
    // The bar holds its percentage in single precision: the sum is rounded to float before
    // it is compared, which decides on which step a cup is full.
    const float before = f.bar ? f.bar->getPercentage() : f.percent;
    const float p = static_cast<float>(static_cast<double>(before) + f.step);
    f.percent = p;
    if (f.bar) f.bar->setPercentage(p);
    if (static_cast<double>(p) < f.full) return;

    if (f.cup) {
        showPicture(f.cup, f.fullPicture);
    }
    // The bar exists only while a cup fills, which is why getBar and the snapshot may find none.
    removeNode(f.bar);
    f.ready = true;
    // Without this the timer would go on counting past full. A cup can move on only when ready, so
    // its timer has already stopped by the time the cup leaves.
    unschedule(f.key);
}

void RQGameViewDrinkLayer::juiceStartToMake() { startFilling(kJuiceCup); }
void RQGameViewDrinkLayer::sodaStartToMake() { startFilling(kSodaCup); }
void RQGameViewDrinkLayer::coffeeStartToMake() { startFilling(kCoffeeCup); }
void RQGameViewDrinkLayer::coffeeStartToAddMilk() { startFilling(kMilkCup); }
void RQGameViewDrinkLayer::makeJuice(float) { fillStep(kJuiceCup); }
void RQGameViewDrinkLayer::makeSoda(float) { fillStep(kSodaCup); }
void RQGameViewDrinkLayer::makeCoffee(float) { fillStep(kCoffeeCup); }
void RQGameViewDrinkLayer::addMilk(float) { fillStep(kMilkCup); }

// --- serving ------------------------------------------------------------------------------------

int RQGameViewDrinkLayer::needToOfferDrink(int drinkNumber) {
    // Answers 1 or 0 and, unlike the same question at the fries station, uses nothing up; sendCup
    // does that. Plain coffee offered for a coffee with milk is refused with a hint.
    switch (drinkNumber) {
        case kSoda: return highLightType == kSodaCup && isSodaReady ? 1 : 0;
        case kJuice: return highLightType == kJuiceCup && isJuiceReady ? 1 : 0;
        case kCoffeeWithMilk:
            if (highLightType == kMilkCup && isCoffeeWithMilkReady) return 1;
            if (highLightType == kCoffeeCup && isCoffeeReady) showTooltip(1);
            return 0;
        default: return 0;
    }
}

bool RQGameViewDrinkLayer::needToOfferDessert(int dessertNumber) {
    // Dessert numbers and selection codes are the same values. The range test keeps a number that
    // equals some other code, such as that of the cup stack, from matching.
    return highLightType >= kDessert1 && highLightType <= kDessert3 && highLightType == dessertNumber;
}

// Shared by the three drinks; arrived is the member function to run when the cup lands, or at once
// if there is no sprite. The has flag stays true until then, so the machine takes no new cup
// during the flight. The point is in station coordinates because the cup is a child of this layer.
void RQGameViewDrinkLayer::sendCup(int cupCode, gv::Vec2 point, void (RQGameViewDrinkLayer::*arrived)()) {
    Filling f = filling(cupCode);
    if (!getHasCup(cupCode) || !f.ready) return;
    // A cup on its way is no longer full at its machine, so a second table tapped during
    // the flight is not paid for the same cup.
    f.ready = false;
    if (!f.cup) {
        (this->*arrived)();
        return;
    }
    f.cup->runAction(gv::Sequence::create(gv::MoveTo::create(kServeSeconds, point),
                                          gv::CallFunc::create([this, arrived] { (this->*arrived)(); })));
}

void RQGameViewDrinkLayer::sodaGoToCustomer(gv::Vec2 point) {
    sendCup(kSodaCup, point, &RQGameViewDrinkLayer::sodaGoToCustomerHasDown);
}

void RQGameViewDrinkLayer::juiceGoToCustomer(gv::Vec2 point) {
    sendCup(kJuiceCup, point, &RQGameViewDrinkLayer::juiceGoToCustomerHasDown);
}

void RQGameViewDrinkLayer::coffeeWithMilkGoToCustomer(gv::Vec2 point) {
    sendCup(kMilkCup, point, &RQGameViewDrinkLayer::coffeeWithMilkGoToCustomerHasDown);
}

// The cup is cleared before the serving is reported, so the machine is free by the time
// dishHasDown runs. The juice and milk versions below keep the same order.
void RQGameViewDrinkLayer::sodaGoToCustomerHasDown() {
    removeDrinkFromContainer(kSoda);
    dishHasDown(DishFamily::kDrink);
}

void RQGameViewDrinkLayer::juiceGoToCustomerHasDown() {
    removeDrinkFromContainer(kJuice);
    dishHasDown(DishFamily::kDrink);
}

void RQGameViewDrinkLayer::coffeeWithMilkGoToCustomerHasDown() {
    removeDrinkFromContainer(kCoffeeWithMilk);
    dishHasDown(DishFamily::kDrink);
}

// Puts one machine back to its empty state. Both flags and the sprite go together, or the next tap
// would toggle a cup that is not there. An unknown number clears just the selection.
void RQGameViewDrinkLayer::removeDrinkFromContainer(int drinkNumber) {
    switch (drinkNumber) {
        case kSoda: isSodaReady = false; hasSodaCup = false; removeNode(sodaCup); break;
        case kJuice: isJuiceReady = false; hasJuiceCup = false; removeNode(juiceCup); break;
        case kCoffeeWithMilk:
            isCoffeeWithMilkReady = false;
            hasCoffeeWithMilkCup = false;
            removeNode(coffeeWithMilkCup);
            break;
        default: break;
    }
    // Whatever was picked up during the flight is put down again.
    removeHighLight();
    highLightType = kNothing;
}

void RQGameViewDrinkLayer::dessertGoToCustomer(gv::Vec2 point) {
    removeHighLight();
    // removeHighLight takes down the marker but leaves highLightType, which must be read here
    // before it is reset.
    const int kind = highLightType;
    highLightType = kNothing;
    if (kind < kDessert1 || kind > kDessert3) return;
    // The dessert on its saucer stays: every serving is a copy.
    gv::Sprite* sent = addSprite(this, kDessertPictures[kind - 1], getDessertPosition(kind));
    if (!sent) {
        dessertGoToCustomerHasDown(nullptr);
        return;
    }
    sent->runAction(gv::Sequence::create(
        gv::MoveTo::create(kServeSeconds, point),
        gv::CallFuncN::create([this](gv::Node* node) { dessertGoToCustomerHasDown(node); })));
}

void RQGameViewDrinkLayer::dessertGoToCustomerHasDown(gv::Node* node) {
    if (node) node->removeFromParent();
    dishHasDown(DishFamily::kDessert);
}

// Kind 1, the reminder that coffee needs milk first, is the one hint there is; other kinds do
// nothing. The sprite waits, fades and is then handed to tooltipRemoveFromParent. It is not stored
// here, so repeated refusals each make their own.
void RQGameViewDrinkLayer::showTooltip(int kind) {
    if (kind != 1) return;
    playEffect(kRefuseSound);
    gv::Sprite* hint = addSprite(this, kMilkHintPicture, positionOf(coffeeContainer) + kTooltipOffset);
    if (!hint) return;
    hint->runAction(gv::Sequence::create(
        gv::DelayTime::create(kTooltipDelay), gv::FadeOut::create(kTooltipFade),
        gv::CallFuncN::create([this](gv::Node* node) { tooltipRemoveFromParent(node); })));
}

// --- layout and state ---------------------------------------------------------------------------

gv::Vec2 RQGameViewDrinkLayer::getCupsPosition() const { return positionOf(cups); }

gv::Vec2 RQGameViewDrinkLayer::getDessertPosition(int dessert) const {
    switch (dessert) {
        case 1: return positionOf(dessert1);
        case 2: return positionOf(dessert2);
        case 3: return positionOf(dessert3);
        default: return {};
    }
}

gv::Vec2 RQGameViewDrinkLayer::getMachinePosition(int cupCode) const {
    switch (cupCode) {
        case kCoffeeCup: return positionOf(coffeeContainer);
        case kMilkCup: return positionOf(milkContainer);
        case kSodaCup: return positionOf(sodaContainer);
        case kJuiceCup: return positionOf(juiceContainer);
        default: return {};
    }
}

// A cup stands at its machine's x and at one height shared by all machines. The glide ends here
// and the marker is drawn here, so the two agree even while the cup is still moving.
gv::Vec2 RQGameViewDrinkLayer::getCupPosition(int cupCode) const {
    return {getMachinePosition(cupCode).x, kCupY};
}

// A cup code leads to its machine, since that is where the cup is tapped; a code that names
// nothing gives the default position.
gv::Vec2 RQGameViewDrinkLayer::getItemPosition(int code) const {
    if (code == kCups) return getCupsPosition();
    if (code >= kDessert1 && code <= kDessert3) return getDessertPosition(code);
    return getMachinePosition(code);
}

// Can be null while getHasCup says true, if the picture could not be made. The tap code goes by
// the flag, not by this pointer.
gv::Sprite* RQGameViewDrinkLayer::getCup(int cupCode) const {
    switch (cupCode) {
        case kCoffeeCup: return coffeeCup;
        case kMilkCup: return coffeeWithMilkCup;
        case kSodaCup: return sodaCup;
        case kJuiceCup: return juiceCup;
        default: return nullptr;
    }
}

bool RQGameViewDrinkLayer::getHasCup(int cupCode) const {
    switch (cupCode) {
        case kCoffeeCup: return hasCoffeeCup;
        case kMilkCup: return hasCoffeeWithMilkCup;
        case kSodaCup: return hasSodaCup;
        case kJuiceCup: return hasJuiceCup;
        default: return false;
    }
}

// False again once a cup has been sent off, although getHasCup stays true until it lands.
bool RQGameViewDrinkLayer::getIsReady(int cupCode) const {
    switch (cupCode) {
        case kCoffeeCup: return isCoffeeReady;
        case kMilkCup: return isCoffeeWithMilkReady;
        case kSodaCup: return isSodaReady;
        case kJuiceCup: return isJuiceReady;
        default: return false;
    }
}

gv::ProgressTimer* RQGameViewDrinkLayer::getBar(int cupCode) const {
    switch (cupCode) {
        case kCoffeeCup: return coffeeBar;
        case kMilkCup: return milkBar;
        case kSodaCup: return sodaBar;
        case kJuiceCup: return juiceBar;
        default: return nullptr;
    }
}

RQGameViewDrinkLayer::Snapshot RQGameViewDrinkLayer::snapshot() const {
    // No bar gives an empty value, which tells a machine without a bar from one whose bar stands
    // at 0.
    auto percent = [](const gv::ProgressTimer* bar) {
        return bar ? std::optional<float>(bar->getPercentage()) : std::nullopt;
    };
    Snapshot s;
    static_cast<RQStationLayer::Snapshot&>(s) = RQStationLayer::snapshot();
    s.hasJuiceCup = hasJuiceCup;
    s.hasSodaCup = hasSodaCup;
    s.hasCoffeeCup = hasCoffeeCup;
    s.hasCoffeeWithMilkCup = hasCoffeeWithMilkCup;
    s.isJuiceReady = isJuiceReady;
    s.isSodaReady = isSodaReady;
    s.isCoffeeReady = isCoffeeReady;
    s.isCoffeeWithMilkReady = isCoffeeWithMilkReady;
    s.juiceBar = percent(juiceBar);
    s.sodaBar = percent(sodaBar);
    s.coffeeBar = percent(coffeeBar);
    s.milkBar = percent(milkBar);
    return s;
}
