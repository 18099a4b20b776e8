/*
 * Takes one guest from the right edge of the picture to a table and out at the left. initPortrait
 * picks the face, and goToTable draws the order and starts the walk; at its end showOrder opens
 * the bubble and starts waitService, the timer behind the mood, the anger and the walk-out.
 * Delivered dishes come off through removeOrderAt, and both the last dish and the end of patience
 * lead into leave and from there to checkOut. The floor is reached through the callbacks in seat,
 * so the seat and maxFoodCount have to be set before initPortrait runs.
 */
#include "floor/RQCustomer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/PreferenceKeys.h"
#include "gv/Engine.h"

namespace {

// One stretch of the mood timeline: a frame pattern repeated over `steps` steps, each step
// held `hold` seconds.
struct MoodStretch {
    int pattern[5];
    int patternLength;
    int steps;
    float hold;
};

// Calm glances first, then impatience creeping in, the angry face last. 60 s in all.
constexpr MoodStretch kMood[] = {
    {{1, 2}, 2, 10, 0.5f},          {{3, 4}, 2, 8, 0.5f},   {{1, 2}, 2, 16, 0.5f},
    {{3, 4}, 2, 8, 0.5f},           {{1, 2}, 2, 6, 0.5f},   {{3, 4}, 2, 6, 0.5f},
    {{6, 7, 8, 7, 8}, 5, 5, 1.0f},  {{3, 4}, 2, 6, 0.5f},   {{7, 8, 7, 8, 7}, 5, 5, 1.0f},
    {{3, 4}, 2, 6, 0.5f},           {{7, 8, 7, 8}, 4, 4, 1.0f}, {{3, 4}, 2, 6, 0.5f},
    {{7, 8}, 2, 12, 0.5f},          {{9}, 1, 1, 4.0f},
};

// Writes the same timeline into each row, with the step count in slot 0 and the steps from slot 1
// on. The steps in kMood have to add up to kSteps, as 10+8+16+8+6+6+5+6+5+6+4+6+12+1 = 99 does; a
// larger sum would write past the row.
constexpr std::array<std::array<int, RQCustomer::kSteps + 1>, RQCustomer::kKinds> buildFrames() {
    std::array<std::array<int, RQCustomer::kSteps + 1>, RQCustomer::kKinds> rows{};
    for (auto& row : rows) {
        row[0] = RQCustomer::kSteps;
        int step = 1;
        for (const MoodStretch& s : kMood)
            for (int i = 0; i < s.steps; ++i) row[step++] = s.pattern[i % s.patternLength];
    }
    return rows;
}

// No count stands in front here, so step i has its hold at i - 1: the 4 s of step 99 are in slot
// 98.
constexpr std::array<std::array<float, RQCustomer::kSteps>, RQCustomer::kKinds> buildHolds() {
    std::array<std::array<float, RQCustomer::kSteps>, RQCustomer::kKinds> rows{};
    for (auto& row : rows) {
        int step = 0;
        for (const MoodStretch& s : kMood)
            for (int i = 0; i < s.steps; ++i) row[step++] = s.hold;
    }
    return rows;
}

constexpr int kArrivingFrame = 5;
constexpr int kAngryFrame = 9;
constexpr int kWrongFoodFrameA = 10, kWrongFoodFrameB = 11;
constexpr float kShakeHeight = 10.0f, kShakeTime = 0.1f;
constexpr float kBubbleDrop = 20.0f;

const char* const kDishPictures[14] = {
    "RQNormalHamburg.png", "RQLettuceHamburg.png", "RQCheeseHamburg.png", "RQDoubleHamburg.png",
    "RQDrinkSoda.png", "RQDrinkJuice.png", "RQDrinkCoffee.png", "RQChips.png",
    "RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png", "RQHamburgLayerDessert3.png",
    "RQHotDog1.png", "RQHotDog2.png", "RQHotDog3.png",
};

std::string portraitFile(int kind, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "RQGameViewCustomer%d%d.png", kind, frame);
    return name;
}

unsigned nextSerial() {
    static unsigned serial = 0;
    return ++serial;
}

}  // namespace

const std::array<std::array<int, RQCustomer::kSteps + 1>, RQCustomer::kKinds> RQCustomer::frameList =
    buildFrames();
const std::array<std::array<float, RQCustomer::kSteps>, RQCustomer::kKinds> RQCustomer::frameTimeList =
    buildHolds();

RQCustomer* RQCustomer::create() { return gv::makeAuto<RQCustomer>(); }

RQCustomer::~RQCustomer() = default;

bool RQCustomer::init() {
    if (!gv::Layer::init()) return false;
    winSize = gv::Director::instance().getWinSize();
    serial = nextSerial();
    return true;
}

void RQCustomer::setOrderSpriteArray(const gv::RefVector<gv::Sprite>& pictures) {
    // Handed its own list, clear would empty the source before the copy.
    if (&pictures == &orderSpriteArray) return;
    orderSpriteArray.clear();
    for (gv::Sprite* s : pictures) orderSpriteArray.pushBack(s);
}

// --- arrival ---------------------------------------------------------------------------------

void RQCustomer::initPortrait(int tableTag_) {
    // kindFor also counts the customer on the floor, so it is asked once per customer. Without
    // that callback kind stays 1.
    if (seat.kindFor) kind = seat.kindFor(tableTag_);

    float counterHeight = 0;
    if (gv::Sprite* below = gv::Sprite::create("RQGameViewBkBelow.png"))
        counterHeight = below->getContentSize().height;
    portrait = gv::Sprite::create(portraitFile(kind, kArrivingFrame));
    if (!portrait) portrait = gv::Sprite::create(portraitFile(kind, 1));
    if (portrait) {
        const gv::Size s = portrait->getContentSize();
        portrait->setPosition(winSize.width + s.width / 2, counterHeight + s.height / 2 + kPortraitLift);
        addChild(portrait);
    }
    goToTable(tableTag_);
}

// takeOrder runs before the walk and within this call, so the floor can read getFoodCount as soon
// as initPortrait returns. With a portrait, the bubble waits for the end of the 0.8 s walk.
void RQCustomer::goToTable(int tableTag_) {
    if (prefs::hasEffect()) gv::Audio::instance().playEffect("customerComeIn.mp3");
    tableTag = tableTag_;
    takeOrder();

    gv::Node* cloth = getParent() ? getParent()->getChildByTag(tableTag) : nullptr;
    if (!portrait) {
        showOrder();
        return;
    }
    const float dx = cloth ? cloth->getPositionX() - portrait->getPositionX() : 0;
    portrait->runAction(gv::Sequence::create(gv::MoveBy::create(kWalkInTime, {dx, 0}),
                                             gv::CallFunc::create([this] { showOrder(); })));
}

// Draws at most one dish per family, in the order burger, drink, hot dog, fries, dessert.
// maxFoodCount has to be 1 to 3, because order has three slots and the burger and drink draws are
// made without checking the limit.
void RQCustomer::takeOrder() {
    orderCount = 0;
    order[1] = order[2] = 0;
    auto draw = [](long n) { return static_cast<int>(lrand48() % n); };
    auto add = [this](int orderNo) { order[orderCount++] = orderNo; };

    if (maxFoodCount == 1) {
        order[0] = draw(14) + 1;
        orderCount = 1;
    } else {
        // A burger is always first, and the families keep their order in the bubble.
        if (int r = draw(8); r >= 1 && r <= 4) add(r);
        // Of the six numbers, 1 to 3 become the codes 5 to 7, while 0, 4 and 5 mean no drink. The
        // other families are skipped in the same way, with their own odds.
        if (int r = draw(6); r >= 1 && r <= 3) add(r + 4);
        if (orderCount < maxFoodCount)
            if (int r = draw(4); r >= 1 && r <= 3) add(r + 11);
        if (orderCount < maxFoodCount)
            if (draw(2) == 1) add(kFries);
        if (orderCount < maxFoodCount) {
            if (orderCount == 0) {
                order[0] = draw(3) + 9;  // nobody leaves with an empty order
                orderCount = 1;
            } else if (int r = draw(4); r >= 1 && r <= 3) {
                add(r + 8);
            }
        }
    }
    // foodCount keeps the size of the order as drawn while orderCount shrinks with the deliveries;
    // leave gives this same number back to the floor.
    foodCount = orderCount;
    // Table tags start at 6 and the floor counts its tables from 0, so tag 8 is table 2.
    if (seat.orderTaken) seat.orderTaken(tableTag - 6, order[0], order[1], order[2]);
}

void RQCustomer::showOrder() {
    if (seat.nextCustomerMayCome) seat.nextCustomerMayCome();
    initOrderDialog();
    schedule("waitService", [this](float dt) { waitService(dt); }, kWaitTick);
}

void RQCustomer::initOrderDialog() {
    orderDialog = gv::Layer::create();
    if (!orderDialog) return;
    const gv::Vec2 at = portrait ? portrait->getPosition() : gv::Vec2{};
    gv::Vec2 bubbleAt = at;
    if (gv::Sprite* bubble = gv::Sprite::create("RQCustomerOrder.png")) {
        const gv::Size b = bubble->getContentSize();
        bubbleAt = {at.x - b.width * 3 / 4, at.y + b.height / 3 - kBubbleDrop};
        bubble->setPosition(bubbleAt);
        orderDialog->addChild(bubble);
    }
    orderSpriteArray.clear();
    for (int i = 0; i < orderCount; ++i) {
        gv::Sprite* dish = nullptr;
        if (order[i] >= 1 && order[i] <= 14) dish = gv::Sprite::create(kDishPictures[order[i] - 1]);
        if (!dish) dish = gv::Sprite::create(kDishPictures[0]);
        if (!dish) continue;
        orderDialog->addChild(dish);
        orderSpriteArray.pushBack(dish);
    }
    // One dish lies in the middle, two stand one above the other with the first below, and three
    // form a triangle with the first at the bottom, the second at the upper right and the third at
    // the upper left. The places are set once; the remaining dishes do not move when one is
    // removed.
    const std::size_t n = orderSpriteArray.size();
    for (std::size_t i = 0; i < n; ++i) {
        gv::Sprite* dish = orderSpriteArray.at(i);
        const gv::Size d = dish->getContentSize();
        gv::Vec2 p = bubbleAt;
        if (n == 2) {
            p.y += i == 0 ? -d.height / 2 : d.height / 2;
        } else if (n == 3) {
            if (i == 0) p.y -= d.height / 2;
            if (i == 1) p = {bubbleAt.x + d.width / 2, bubbleAt.y + d.height / 2};
            if (i == 2) p = {bubbleAt.x - d.width / 2, bubbleAt.y + d.height / 2};
        }
        dish->setPosition(p);
    }
    addChild(orderDialog);
}

// --- waiting -----------------------------------------------------------------------------------

void RQCustomer::waitService(float) {
    waitedTime += kWaitTick;  // counted in fixed steps whatever the frame timing
    // The floor hears of the lost guest before leave, so if that ends the shift, checkOut finds it
    // ended and calls nobody else in.
    if (waitedTime >= patience) {
        if (seat.leftUnserved) seat.leftUnserved();
        leave();
        return;
    }
    // Two thirds of the patience: (90 + 90) / 3 = 60 s. From then on the return at the end of this
    // block keeps the mood timeline from replacing the angry face.
    if (waitedTime >= (patience + patience) / 3) {
        if (!isAngry) {
            changePortraitDisplayFrame(kAngryFrame);
            getAngry();
            isAngry = true;
        }
        return;
    }
    if (isAngry || isWrongFoodShown) return;
    const int row = kind - 1;
    // Compares the time since the last change with the hold of the current step. At 0.5 s step 1
    // has had its 0.5 s, so the frame of step 2 is shown and frameIndex becomes 2.
    if (waitedTime - lastFrameTime < frameTimeList[row][frameIndex - 1]) return;
    lastFrameTime = waitedTime;
    // After step 99 the timeline starts again at step 1. Step 99 begins at 56 s at the earliest
    // and is held 4 s, so with 90 s of patience the anger at 60 s comes first.
    if (frameIndex + 1 > frameList[row][0]) {
        changePortraitDisplayFrame(frameList[row][1]);
        frameIndex = 1;
    } else {
        changePortraitDisplayFrame(frameList[row][frameIndex + 1]);
        ++frameIndex;
    }
}

// currentFrame is noted even when the picture cannot be loaded, as giveTheWrongFoodAniOver uses it
// to put the face back.
void RQCustomer::changePortraitDisplayFrame(int frame) {
    if (portrait)
        if (gv::SpriteFrame* f = gv::SpriteFrame::createWithFile(portraitFile(kind, frame)))
            portrait->setDisplayFrame(f);
    currentFrame = frame;
}

const char* RQCustomer::angrySound() const {
    switch (kind) {
        case 2: case 6: return "femaleAngry.mp3";
        case 3: case 5: case 8: return "customerAngry2.mp3";
        default: return "customerAngry1.mp3";
    }
}

void RQCustomer::getAngry() {
    if (prefs::hasEffect()) {
        angryEffectId = gv::Audio::instance().playEffect(angrySound());
        schedule("effectUpdate", [this](float dt) { effectUpdate(dt); }, kAngrySoundInterval);
    }
    if (!portrait) return;
    portrait->setColor(gv::kRed);
    portrait->runAction(gv::RepeatForever::create(
        gv::Sequence::create(gv::MoveBy::create(kShakeTime, {0, kShakeHeight}),
                             gv::MoveBy::create(kShakeTime, {0, -kShakeHeight}))));
}

void RQCustomer::effectUpdate(float) {
    if (prefs::hasEffect()) angryEffectId = gv::Audio::instance().playEffect(angrySound());
}

// Plays four frames of 0.25 s, 1 s in all, without touching currentFrame, so the face worn before,
// or an angry one set in the meantime, can be put back. waitService holds the mood still while the
// flag is set.
void RQCustomer::giveTheWrongFood() {
    isWrongFoodShown = true;
    if (!portrait) {
        giveTheWrongFoodAniOver();
        return;
    }
    gv::Animation* animation = gv::Animation::create(kWrongFoodFrameTime);
    for (int frame : {kWrongFoodFrameA, kWrongFoodFrameB, kWrongFoodFrameA, kWrongFoodFrameB})
        animation->addSpriteFrameWithFileName(portraitFile(kind, frame));
    portrait->runAction(gv::Sequence::create(gv::Animate::create(animation),
                                             gv::CallFunc::create([this] { giveTheWrongFoodAniOver(); })));
}

void RQCustomer::giveTheWrongFoodAniOver() {
    isWrongFoodShown = false;
    // Before the first mood change the customer still wears its arriving face.
    const int frame = currentFrame != 0 ? currentFrame : kArrivingFrame;
    if (portrait)
        if (gv::SpriteFrame* f = gv::SpriteFrame::createWithFile(portraitFile(kind, frame)))
            portrait->setDisplayFrame(f);
}

// --- the order ----------------------------------------------------------------------------------

std::optional<DishFamily> RQCustomer::familyOf(int orderNo) {
    if (orderNo >= kBurgerFirst && orderNo <= kBurgerLast) return DishFamily::kBurger;
    if (orderNo >= kDrinkFirst && orderNo <= kDrinkLast) return DishFamily::kDrink;
    if (orderNo == kFries) return DishFamily::kFries;
    if (orderNo >= kDessertFirst && orderNo <= kDessertLast) return DishFamily::kDessert;
    if (orderNo >= kHotDogFirst && orderNo <= kHotDogLast) return DishFamily::kHotDog;
    return std::nullopt;
}

// Gives the number within the family, counted from 1 so that 0 can mean none: in the order 2, 6,
// 13 the drink is 6 - 5 + 1 = 2.
int RQCustomer::lastOrderOfFamily(int first, int last) const {
    int found = 0;
    for (int i = 0; i < orderCount; ++i)
        if (order[i] >= first && order[i] <= last) found = order[i] - first + 1;
    return found;
}

// The -1 for a family not found goes straight to removeOrderAt, which ignores it, so an unwanted
// dish changes nothing.
int RQCustomer::firstSlotOfFamily(int first, int last) const {
    for (int i = 0; i < orderCount; ++i)
        if (order[i] >= first && order[i] <= last) return i;
    return -1;
}

int RQCustomer::getHamburgOrderNo() const {
    return orderCount > 0 && order[0] >= kBurgerFirst && order[0] <= kBurgerLast ? order[0] : 0;
}
int RQCustomer::getDrinkOrderNo() const { return lastOrderOfFamily(kDrinkFirst, kDrinkLast); }
int RQCustomer::getChipsOrderNo() const { return lastOrderOfFamily(kFries, kFries); }
int RQCustomer::getDessertOrderNo() const { return lastOrderOfFamily(kDessertFirst, kDessertLast); }
int RQCustomer::getHotDogOrderNo() const { return lastOrderOfFamily(kHotDogFirst, kHotDogLast); }

void RQCustomer::removeOrderAt(int slot) {
    if (slot < 0 || slot >= orderCount) return;
    // A dish can land while the guest is still walking in and no bubble exists; then there is no
    // picture to take away.
    if (static_cast<std::size_t>(slot) < orderSpriteArray.size()) {
        orderSpriteArray.at(static_cast<std::size_t>(slot))->removeFromParent();
        orderSpriteArray.erase(static_cast<std::size_t>(slot));
    }
    // Closes the gap: 2, 6, 13 without slot 1 becomes 2, 13, 0.
    for (int i = slot; i + 1 < 3; ++i) order[i] = order[i + 1];
    order[2] = 0;
    --orderCount;
    if (orderCount == 0) eatenUp();
}

// A burger always stands first in an order.
void RQCustomer::removeHambergOrder() { removeOrderAt(0); }
void RQCustomer::removeDrinkOrder() { removeOrderAt(firstSlotOfFamily(kDrinkFirst, kDrinkLast)); }
void RQCustomer::removeChipsOrder() { removeOrderAt(firstSlotOfFamily(kFries, kFries)); }
void RQCustomer::removeDessertOrder() { removeOrderAt(firstSlotOfFamily(kDessertFirst, kDessertLast)); }
void RQCustomer::removeHotDogOrder() { removeOrderAt(firstSlotOfFamily(kHotDogFirst, kHotDogLast)); }

void RQCustomer::eatenUp() {
    if (seat.wasServed) seat.wasServed();
    leave();
}

// --- leaving -------------------------------------------------------------------------------------

void RQCustomer::leave() {
    // Both the timer and the last dish lead here. The flag lets the first one through; otherwise
    // the dishes would be released twice.
    if (!isWaitingAtTable) return;
    isWaitingAtTable = false;
    if (waitedTime >= (patience + patience) / 3) {
        unschedule("effectUpdate");
        gv::Audio::instance().stopEffect(angryEffectId);
    }
    if (seat.dishesReleased) seat.dishesReleased(foodCount);
    if (seat.tableLeft) seat.tableLeft(getTag());
    unschedule("waitService");
    if (orderDialog) {
        orderDialog->removeFromParent();
        orderDialog = nullptr;
    }
    orderSpriteArray.clear();
    if (!portrait) {
        checkOut();
        return;
    }
    // Stopping the actions also drops a walk-in that has not ended, and with it the pending
    // showOrder.
    portrait->stopAllActions();  // the shaking stops; the red tint stays
    const float out = -portrait->getContentSize().width / 2;
    portrait->runAction(gv::Sequence::create(gv::MoveTo::create(kWalkOutTime, {out, portrait->getPositionY()}),
                                             gv::CallFunc::create([this] { checkOut(); })));
}

// Leaves the tree before the floor is told, because from within checkedOut the floor may seat a
// new customer under the same tag.
void RQCustomer::checkOut() {
    retain();  // the floor may still look at us while we leave the tree
    removeFromParent();
    if (seat.checkedOut) seat.checkedOut(tableTag);
    if (seat.nextCustomerMayCome && !(seat.shiftHasEnded && seat.shiftHasEnded())) seat.nextCustomerMayCome();
    release();
}

RQCustomer::Snapshot RQCustomer::snapshot() const {
    Snapshot s;
    s.kind = kind;
    s.tableTag = tableTag;
    s.order = {order[0], order[1], order[2]};
    s.orderCount = orderCount;
    s.foodCount = foodCount;
    s.maxFoodCount = maxFoodCount;
    s.waitedTime = waitedTime;
    s.patience = patience;
    s.frameIndex = frameIndex;
    s.currentFrame = currentFrame;
    s.lastFrameTime = lastFrameTime;
    s.isAngry = isAngry;
    s.isWrongFoodShown = isWrongFoodShown;
    s.isWaiting = isWaitingAtTable;
    return s;
}
