/*
 * Runs one shift on the restaurant floor. updateCustomer seats guests at free tables while the
 * dish cap allows. A tap on a table goes through serveAtTable to the station in view; a dish is
 * paid for and queued when it is sent, and ticked off in offerFoodHasDown when it lands. A guest
 * that leaves hands the table to its money, and collecting that, or letting it vanish, frees the
 * table. tableFree and customerGone together decide what a tap on a table means. gameOver stops
 * the tree, records the earnings and passes on to the host.
 */
#include "floor/RQGameViewLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/HighScoreList.h"
#include "data/Ledger.h"
#include "data/PreferenceKeys.h"
#include "floor/RQAdHandler.h"
#include "floor/RQCustomer.h"
#include "floor/ShiftHost.h"
#include "gv/Engine.h"
#include "gv/TapTargets.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/StationKit.h"

// The kitchen finds a station's button at the fries button's tag plus the station.
static_assert(RQGameViewLayer::kDrinkButton == RQGameViewLayer::kFriesButton + int{RQKitchen::kDrink} &&
              RQGameViewLayer::kGrillButton == RQGameViewLayer::kFriesButton + int{RQKitchen::kGrill});

namespace {

// What the floor keeps for the run: the mode and difficulty chosen for the next shift, the
// floor that shared access hands out and the host of the pause menu and the earnings sheet.
struct FloorRun : gv::EngineContext::RunState {
    // Mode 0 is played with lives, mode 1 against the clock. init builds the lives or the timer
    // bar by it, so it has to be chosen before the floor is created.
    int mode = 0;
    // Held to 0..2 in init, where it picks the starting dish cap from kDishCapByType.
    int type = 0;
    // Not owned: the floor enters itself in init and its destructor takes it out.
    RQGameViewLayer* shared = nullptr;
    // Kept as a pointer, so the host has to live as long as the floor may use it. With null, no
    // pause menu and no earnings sheet is opened.
    const ShiftHost* host = nullptr;
};

FloorRun& floorRun() { return gv::EngineContext::current().runState<FloorRun>(); }

// A floor's serial never comes back in the process, so a reader of snapshots taken in two runs
// never takes one floor for another.
unsigned gFloorsBuilt = 0;

// Layout and timing of the floor, in design units and seconds.
constexpr float kMiddleBackgroundY = 244;
constexpr float kLevelLabelX = 25;
constexpr float kMoneyLabelX = 150;
constexpr float kLabelFontSize = 30;
// Runs from right to left with one place per life, so the life taken off first, the last in
// lifeSprites, is the leftmost at 580.
constexpr float kLifeXs[] = {680, 630, 580};
constexpr float kLifeDropFromTop = 30;
constexpr float kTimerX = 600;
constexpr float kTimerDropFromTop = 25;
constexpr float kTableGap = 60;
constexpr float kTableLift = 20;
constexpr float kTableHitHeight = 171;  // reaches up over the seated customer
const gv::Rect kSettingsHitArea{700, 380, 100, 100};

constexpr float kShiftLength = 180;      // seconds of a time-limited shift
// gameUpdate counts 1 s per call, so with another interval the shift clock would run too fast or
// too slow.
constexpr float kGameLoopInterval = 1.0f;
constexpr float kStartJingleLength = 11;
constexpr float kEndJingleLength = 8;
constexpr int kLives = 3;
constexpr int kServedPerLevel = 5;
constexpr int kMaxDishCap = 12;
// Dishes that may be on order at once when the shift starts, by type; the cap then grows with the
// levels up to kMaxDishCap.
constexpr int kDishCapByType[] = {1, 3, 5};
constexpr int kMaxDishesPerCustomer = 3;

// The money lies for 15 s and then blinks for 5 s, so a table whose money nobody collects stays
// taken for 20 s.
constexpr float kMoneyWaitTime = 15;
constexpr float kMoneyBlinkTime = 5;
constexpr unsigned kMoneyBlinks = 5;
constexpr float kEarnedLabelFontSize = 60;
constexpr gv::Color3B kEarnedLabelColor{255, 204, 204};
// The pale amount is ringed dark, the pictures' outline brown, so it reads over the light wall
// and cloths it flies across.
constexpr gv::Color3B kEarnedLabelOutlineColor{74, 44, 29};
constexpr float kEarnedLabelOutlineWidth = 3;
constexpr float kEarnedLabelFlight = 0.5f;
constexpr float kLevelUpRise = 1.0f;
constexpr float kLevelUpFade = 2.0f;
constexpr float kBadgeBlinkTime = 3.0f;
constexpr unsigned kBadgeBlinks = 3;
constexpr float kLidFlipTime = 0.5f;
constexpr float kLidFlipRadius = 10;

using StationKit::attachSprite;
using StationKit::sizeOf;

std::string formatInt(int v) { return std::to_string(v); }

bool validTable(int t) { return t >= 0 && t < RQGameViewLayer::kTableCount; }

}  // namespace

// --- process-wide -----------------------------------------------------------------------------

RQGameViewLayer* RQGameViewLayer::create() { return gv::makeAuto<RQGameViewLayer>(); }

RQGameViewLayer* RQGameViewLayer::sharedRQGameViewLayer() { return floorRun().shared; }

void RQGameViewLayer::setShiftHost(const ShiftHost* host) { floorRun().host = host; }

// The callbacks hold this floor as a bare pointer. The customers are its children, so one that is
// kept alive elsewhere must not use its seat once the floor is gone.
FloorSeat RQGameViewLayer::customerSeat() {
    FloorSeat seat;
    seat.kindFor = [this](int tableTag) { return getCustomerNo(tableTag); };
    seat.orderTaken = [this](int table, int o1, int o2, int o3) { setCustomerOrder(table, o1, o2, o3); };
    seat.nextCustomerMayCome = [this] { updateCustomer(); };
    seat.leftUnserved = [this] { unservedCustomerIncreased(); };
    seat.wasServed = [this] { servedCustomerIncreased(); };
    seat.dishesReleased = [this](int dishes) { reduceCurrentFoodCount(dishes); };
    seat.tableLeft = [this](int customerTag) { customerLeave(customerTag); };
    seat.checkedOut = [this](int tableTag) { showMoneyAtTableNo(tableTag); };
    seat.shiftHasEnded = [this] { return getIsGameOver(); };
    return seat;
}

Counter RQGameViewLayer::kitchenCounter() {
    Counter counter;
    counter.dishLanded = [this](DishFamily family) { offerFoodHasDown(family); };
    counter.trashReachedCan = [this] { trashCanCollectTrash(); };
    counter.materialWasted = [this](int index) { wastedMaterialIncreased(index); };
    return counter;
}

int RQGameViewLayer::getMode() { return floorRun().mode; }
void RQGameViewLayer::setMode(int mode) { floorRun().mode = mode; }
int RQGameViewLayer::getType() { return floorRun().type; }
void RQGameViewLayer::setType(int type) { floorRun().type = type; }

RQGameViewLayer::~RQGameViewLayer() {
    // A newer floor may have registered itself before this one is destroyed; its entry has to
    // stay.
    if (floorRun().shared == this) floorRun().shared = nullptr;
}

// --- set-up ------------------------------------------------------------------------------------

bool RQGameViewLayer::init() {
    if (!gv::Layer::init()) return false;
    floorRun().shared = this;
    serial = ++gFloorsBuilt;

    // A type outside the table is pulled in: 7 counts as 2 and gives a cap of 5 dishes.
    const int type = std::clamp(getType(), 0, 2);
    maxOrderedDishes = kDishCapByType[type];

    const gv::Size win = gv::Director::instance().getWinSize();
    const float W = win.width, H = win.height;

    if (gv::Sprite* s = attachSprite(this, "RQGameViewBkUpside.png", -2))
        s->setPosition(W / 2, H - sizeOf(s).height / 2);
    if (gv::Sprite* s = attachSprite(this, "RQGameViewBkMiddle.png")) s->setPosition(W / 2, kMiddleBackgroundY);
    levelBadge = attachSprite(this, "levelBk.png");
    const gv::Size badge = sizeOf(levelBadge);
    if (levelBadge) levelBadge->setPosition(badge.width / 2, H - badge.height / 2);

    levelLabel = gv::Label::create("1", "Arial", kLabelFontSize);
    if (levelLabel) {
        levelLabel->setPosition(kLevelLabelX, H - badge.height / 2);
        addChild(levelLabel);
    }
    // money is the ledger's figure for the day, while shiftEarnings counts what this shift adds or
    // loses.
    money = Ledger::current().todaysMoney();
    moneyLabel = gv::Label::create(formatInt(money), "Arial", kLabelFontSize);
    if (moneyLabel) {
        moneyLabel->setPosition(kMoneyLabelX, H - badge.height / 2);
        addChild(moneyLabel, 1);
    }

    if (getMode() == 0) {
        for (int i = 0; i < kLives; ++i)
            if (gv::Sprite* life = attachSprite(this, "RQLifePic.png")) {
                life->setPosition(kLifeXs[i], H - kLifeDropFromTop);
                lifeSprites.pushBack(life);
            }
    } else {
        timerFrame = gv::Sprite::create("RQTimerBk.png");
        if (gv::Sprite* bar = gv::Sprite::create("RQTimerSprite.png")) timerBar = gv::ProgressTimer::create(bar);
        if (timerBar) {
            timerBar->setType(gv::ProgressTimer::Type::Bar);
            timerBar->setPercentage(100);
            timerBar->setMidpoint({0, 0});
            timerBar->setBarChangeRate({1, 0});
            timerBar->setPosition(kTimerX, H - kTimerDropFromTop);
            addChild(timerBar);
        }
        if (timerFrame) {
            timerFrame->setPosition(kTimerX, H - kTimerDropFromTop);
            addChild(timerFrame);
        }
    }

    gv::Sprite* below = attachSprite(this, "RQGameViewBkBelow.png");
    const float B = sizeOf(below).height;
    if (below) below->setPosition(W / 2, B / 2);
    for (int i = 0; i < kTableCount; ++i)
        if (gv::Sprite* cloth = attachSprite(this, "RQGameViewTableCloth.png", 0, kFirstTableCloth + i)) {
            const gv::Size c = sizeOf(cloth);
            // Table 0 stands at the right. In a picture 800 wide with cloths 120 wide the centres
            // are at 740, 560, 380 and 200, each 120 + 60 further left.
            cloth->setPosition(W - (c.width / 2 + i * c.width + i * kTableGap), c.height / 2 + B + kTableLift);
        }

    createGameViewMenu();
    createGameViewTrashMenu();
    createGameViewSettingMenu();

    kitchen.buildStations();

    // The first guest can come now that the cloths exist, because its walk is measured to the
    // cloth found by tag. Later ones are brought in by the guests' own callbacks and whenever a
    // table becomes free.
    updateCustomer();

    if (prefs::hasEffect()) {
        gv::Audio::instance().playBackgroundMusic("gameStart.mp3", false);
        scheduleOnce("changeBackgroundMusic", [this](float dt) { changeBackgroundMusic(dt); }, kStartJingleLength);
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule("gameUpdate", [this](float dt) { gameUpdate(dt); }, kGameLoopInterval);
    return true;
}

void RQGameViewLayer::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(6);
}

void RQGameViewLayer::createGameViewMenu() { kitchen.placeButtons(); }

void RQGameViewLayer::createGameViewTrashMenu() {
    gv::Sprite* can = attachSprite(this, "RQGameViewTrashCan.png", 0, kTrashCan);
    if (can) can->setPosition(sizeOf(can).width / 2, sizeOf(can).height / 2);
    if (gv::Sprite* lid = attachSprite(this, "RQGameViewTrashCanLid.png", 0, kTrashLid))
        lid->setPosition(can ? can->getPosition() : gv::Vec2{sizeOf(lid).width / 2, sizeOf(lid).height / 2});
}

void RQGameViewLayer::createGameViewSettingMenu() {
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* s = attachSprite(this, "RQGameViewMenuSetting.png", 0, kSettingsButton)) {
        const gv::Size z = sizeOf(s);
        s->setPosition(win.width - z.width * 3 / 4, win.height - z.height / 2);
    }
}

void RQGameViewLayer::changeBackgroundMusic(float) {
    if (prefs::hasMusic()) {
        gv::Audio::instance().preloadBackgroundMusic("bkMusic.mp3");
        gv::Audio::instance().playBackgroundMusic("bkMusic.mp3", true);
    }
    unschedule("changeBackgroundMusic");
}

void RQGameViewLayer::playEffect(const char* file) const {
    if (prefs::hasEffect()) gv::Audio::instance().playEffect(file);
}

// Kept apart from the booking: after a collection the label changes when the flying amount has
// arrived, not when money does.
void RQGameViewLayer::showMoneyLabel() {
    if (moneyLabel) moneyLabel->setString(formatInt(money));
}

// --- stations ----------------------------------------------------------------------------------

void RQGameViewLayer::menuCallback(int tag) {
    // The tag is used directly as the station's number; a tag outside kFries..kGrill is ignored.
    if (tag < kFries || tag > kGrill) return;
    kitchen.show(static_cast<RQKitchen::Station>(tag));
}

void RQGameViewLayer::settingMenuCallback(int) {
    if (const ShiftHost* host = floorRun().host; host && host->pauseMenuOver) host->pauseMenuOver(*this);
    gamePause();
    gv::Audio::instance().stopAllEffects();
    Ledger::current().writeCashCopy();  // the player may leave the game from here
}

// --- touch -------------------------------------------------------------------------------------

gv::Rect RQGameViewLayer::tableHitArea(int table) const {
    // Keeps the cloth's left, bottom and width and sets the height to 171. An unknown table or a
    // missing cloth gives an empty area.
    const gv::Node* cloth = validTable(table) ? getChildByTag(kFirstTableCloth + table) : nullptr;
    if (!cloth) return {};
    gv::Rect box = cloth->boundingBox();
    box.size.height = kTableHitHeight;
    return box;
}

gv::Rect RQGameViewLayer::buttonHitArea(int tag) const {
    const gv::Node* node = tag >= kFriesButton && tag <= kSettingsButton ? getChildByTag(tag) : nullptr;
    if (!node) return {};
    return tag == kSettingsButton ? kSettingsHitArea : node->boundingBox();
}

// Takes its areas from tableHitArea and buttonHitArea, as the touch handlers do, so a changed area
// stays the same for both.
void RQGameViewLayer::declareTapTargets(gv::TapTargets& targets) {
    for (int t = 0; t < kTableCount; ++t)
        if (gv::Node* cloth = getChildByTag(kFirstTableCloth + t)) targets.add(cloth, tableHitArea(t)).shortcut = kTableKeys[t];
    const RQKitchen::Station shown = kitchen.getStationInView();
    for (int tag = kFriesButton; tag <= kSettingsButton; ++tag) {
        gv::Node* node = getChildByTag(tag);
        // The lid does nothing, and the can throws away only at the grill.
        if (!node || tag == kTrashLid || (tag == kTrashCan && (shown != kGrill || !kitchen.getGrill()))) continue;
        gv::TapTarget& target = targets.add(node, buttonHitArea(tag));
        target.pause = tag == kSettingsButton;
        // The button of the station already in view gets no key, since onTouchesEnded ignores a
        // tap on it.
        if (tag <= kGrillButton && tag != shown)
            if (const RQStationLayer* station = kitchen.getStation(static_cast<RQKitchen::Station>(tag)))
                target.shortcut = station->shortcutKey();
    }
}

void RQGameViewLayer::declareShortcutKeys(gv::InputBindings& bindings) {
    static constexpr const char* kFromTheLeft[kTableCount] = {"1st", "2nd", "3rd", "4th"};
    // Table numbers run from the right, so table 3 is the 1st from the left and table 0 the 4th.
    for (int t = kTableCount - 1, n = 0; t >= 0; --t, ++n)
        bindings.declareShortcut(kTableKeys[t], std::string("focus: the ") + kFromTheLeft[n] + " table from the left");
    bindings.declareShortcut(RQGameViewHamburgLayer::kShortcutKey, "focus: the grill's steaks");
    bindings.declareShortcut(RQGameViewChipsLayer::kShortcutKey, "focus: the raw fries");
    bindings.declareShortcut(RQGameViewDrinkLayer::kShortcutKey, "focus: the drink cups");
}

void RQGameViewLayer::onTouchesBegan(const gv::TouchSet& touches) {
    // Forgets the button of an earlier press, so a touch that begins on a table or on nothing
    // cannot set off a button when it ends.
    pressedItemTag = -1;
    if (touches.empty()) return;
    const gv::Vec2 p = convertToNodeSpace(touches.front()->getLocation());

    for (int t = 0; t < kTableCount; ++t) {
        if (!getChildByTag(kFirstTableCloth + t) || !tableHitArea(t).containsPoint(p)) continue;
        // Taken with the customer still there means serve, taken with the customer gone means
        // collect. A free table does nothing but still swallows the touch.
        if (!tableFree[t] && !customerGone[t]) serveAtTable(t);
        else if (!tableFree[t] && customerGone[t]) collectAtTable(t);
        return;  // a table under the finger wins over any button
    }
    // The can acts on the press, while the station and settings buttons wait for the release in
    // onTouchesEnded.
    if (getChildByTag(kTrashCan) && buttonHitArea(kTrashCan).containsPoint(p) &&
        kitchen.getStationInView() == kGrill && kitchen.getGrill())
        kitchen.getGrill()->collectBadMaterial();
    for (int tag = kFriesButton; tag <= kSettingsButton; ++tag)
        if (getChildByTag(tag) && buttonHitArea(tag).containsPoint(p)) {
            pressedItemTag = tag;
            break;
        }
}

void RQGameViewLayer::onTouchesMoved(const gv::TouchSet&) {}

void RQGameViewLayer::onTouchesEnded(const gv::TouchSet& touches) {
    // A button works when the finger is lifted on it, so sliding off cancels it. The button of the
    // station in view is skipped.
    if (pressedItemTag == -1 || pressedItemTag == kitchen.getStationInView() || touches.empty()) return;
    if (!getChildByTag(pressedItemTag)) return;
    const gv::Vec2 p = convertToNodeSpace(touches.front()->getLocation());
    if (!buttonHitArea(pressedItemTag).containsPoint(p)) return;
    switch (pressedItemTag) {
        case kFriesButton: case kDrinkButton: case kGrillButton: menuCallback(pressedItemTag); break;
        case kSettingsButton: settingMenuCallback(kSettingsButton); break;
        default: break;
    }
}

void RQGameViewLayer::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    settingMenuCallback(kSettingsButton);
}

// --- customers ---------------------------------------------------------------------------------

int RQGameViewLayer::getCustomerNo(int tableTag) {
    const int table = tableTag - kFirstTableCloth;
    // Draws a place among the free kinds and counts up to it. With kinds 2 and 5 taken,
    // customerCount is 2 and r is 1 to 6; r = 3 passes over 1 and 3 and returns 4. This needs
    // customerCount to match the kinds noted in customerKind.
    const int freeKinds = RQCustomer::kKinds - customerCount;
    int r = freeKinds > 0 ? static_cast<int>(lrand48() % freeKinds) + 1 : 1;
    for (int k = 1; k <= RQCustomer::kKinds; ++k) {
        if (std::find(std::begin(customerKind), std::end(customerKind), k) != std::end(customerKind)) continue;
        if (--r == 0) {
            ++customerCount;
            // Noted at once so that the next draw leaves this kind out; customerLeave clears it
            // with -1.
            if (validTable(table)) customerKind[table] = k;
            return k;
        }
    }
    return RQCustomer::kKinds;
}

void RQGameViewLayer::setCustomerOrder(int table, int o1, int o2, int o3) {
    if (!validTable(table)) return;
    tableOrders[table][0] = o1;
    tableOrders[table][1] = o2;
    tableOrders[table][2] = o3;
}

// Seats at most one customer per call, at the leftmost free table. They come in one after another,
// because the next is asked for when this one has sat down.
void RQGameViewLayer::updateCustomer(gv::Ref*) {
    if (isGameOver) return;
    for (int t = kTableCount - 1; t >= 0; --t) {
        // The cap counts dishes, not customers: with 3 of 5 on order the next customer may want at
        // most 2, and at 5 nobody comes in.
        if (orderedDishes >= maxOrderedDishes) return;
        if (!tableFree[t]) continue;
        RQCustomer* customer = RQCustomer::create();
        if (!customer) return;
        customer->setFloorSeat(customerSeat());
        customer->setPosition(0, 0);
        // Added before initPortrait, which looks for the cloth among the parent's children. Depth
        // -1 keeps the guest behind the cloths and in front of the backdrop at -2.
        addChild(customer, -1, kFirstCustomer + t);
        customer->setMaxFoodCount(std::min(maxOrderedDishes - orderedDishes, kMaxDishesPerCustomer));
        customer->initPortrait(kFirstTableCloth + t);
        // initPortrait has drawn the order by now, so the number is known; the same number is
        // taken off again when the guest leaves.
        orderedDishes += customer->getFoodCount();
        customerGone[t] = tableFree[t] = false;
        return;
    }
}

void RQGameViewLayer::customerLeave(int customerTag) {
    const int t = customerTag - kFirstCustomer;
    if (!validTable(t)) return;
    // The table is not free yet, as the guest still has to walk out and its money may follow. Its
    // portrait kind can already be drawn again.
    customerGone[t] = true;
    --customerCount;
    customerKind[t] = -1;
}

void RQGameViewLayer::reduceCurrentFoodCount(int n) { orderedDishes -= n; }

// --- serving -----------------------------------------------------------------------------------

void RQGameViewLayer::payForDish(int table, int orderNo, DishFamily family,
                                 unsigned customerSerial) {
    // The price goes to the table when the dish is sent, so the money stays even if the guest
    // leaves before the dish lands. The target joins the end of its family's queue, and
    // offerFoodHasDown takes it from the front.
    playEffect("offerFood.mp3");
    tableMoney[table] += soldFoodPrice[orderNo - 1];
    ++tablePaidDishes[table][orderNo - 1];
    targetsOf(family).push_back({kFirstCustomer + table, customerSerial});
}

// A tap sends at most one dish, from the station in view. The customer gives numbers within a
// family while payForDish wants the OrderNo, so 11 is added for hot dogs, 4 for drinks and 8 for
// desserts: the second hot dog is 2 + 11 = 13. Burgers start at 1 and need nothing added.
void RQGameViewLayer::serveAtTable(int t) {
    if (!validTable(t)) return;
    servingCustomerTag = kFirstCustomer + t;
    auto* customer = dynamic_cast<RQCustomer*>(getChildByTag(servingCustomerTag));
    const gv::Node* cloth = getChildByTag(kFirstTableCloth + t);
    if (!customer || !cloth) return;
    const gv::Vec2 point = cloth->getPosition();
    const unsigned serial = customer->getSerial();
    const RQKitchen::Station inView = kitchen.getStationInView();
    RQGameViewHamburgLayer* grillStation = kitchen.getGrill();
    RQGameViewChipsLayer* friesStation = kitchen.getFries();
    RQGameViewDrinkLayer* drinkStation = kitchen.getDrink();

    if (inView == kGrill && grillStation) {
        int n = customer->getHamburgOrderNo();
        // -1 goes on to the hot dogs, whether no burger is wanted or the station gave that answer.
        // 1 sends the burger, and 0 sends it there and back and shows the wrong-food face; after
        // either of these the hot dogs are not tried.
        int answer = -1;
        if (n != 0) {
            gv::log("hamburg no is %d", n);
            answer = grillStation->needToOfferHamburg(n);
            if (answer == 1) {
                // Paid and queued before the flight starts, so that offerFoodHasDown would find
                // its target even if the landing were reported at once.
                payForDish(t, n, DishFamily::kBurger, serial);
                grillStation->hamburgGoToCustomer(point);
            } else if (answer == 0) {
                grillStation->hamburgGoToCustomerAndBack(point);
                customer->giveTheWrongFood();
            }
        }
        if (answer == -1) {
            n = customer->getHotDogOrderNo();
            if (n != 0) {
                gv::log("hotDog no is %d", n);
                answer = grillStation->needToOfferHotDog(n);
                if (answer == 1) {
                    payForDish(t, n + 11, DishFamily::kHotDog, serial);
                    grillStation->hotDogGoToCustomer(point);
                } else if (answer == 0) {
                    grillStation->hotDogGoToCustomerAndBack(point);
                    customer->giveTheWrongFood();
                }
            }
        }
    } else if (inView == kDrink && drinkStation) {
        int n = customer->getDrinkOrderNo();
        // Here 0 is the answer that goes on, to the desserts, unlike the -1 at the grill. A drink
        // sent by this tap leaves 1, so no dessert goes along with it.
        int answer = 0;
        if (n != 0) {
            gv::log("drink no is %d", n);
            answer = drinkStation->needToOfferDrink(n);
            if (answer == 1) {
                payForDish(t, n + 4, DishFamily::kDrink, serial);
                gv::log("correct");
                if (n == 1) drinkStation->sodaGoToCustomer(point);
                else if (n == 2) drinkStation->juiceGoToCustomer(point);
                else drinkStation->coffeeWithMilkGoToCustomer(point);
            }
        }
        if (answer == 0) {
            n = customer->getDessertOrderNo();
            if (n != 0) {
                gv::log("dessert no is %d", n);
                if (drinkStation->needToOfferDessert(n)) {
                    payForDish(t, n + 8, DishFamily::kDessert, serial);
                    drinkStation->dessertGoToCustomer(point);
                }
            }
        }
    } else if (inView == kFries && friesStation) {
        const int n = customer->getChipsOrderNo();
        if (n != 0) {
            gv::log("chips no is %d", n);
            if (friesStation->needToOfferChips()) {
                payForDish(t, 8, DishFamily::kFries, serial);
                friesStation->chipsGoToCustomer(point);
            }
        }
    }
}

// Dishes of one family are taken to land in the order they were sent, so the oldest target belongs
// to this landing.
void RQGameViewLayer::offerFoodHasDown(DishFamily family) {
    if (family < DishFamily::kBurger || family > DishFamily::kHotDog) return;
    std::deque<DishTarget>& queue = targetsOf(family);
    if (queue.empty()) return;  // nothing of this family was sent from the floor
    // Taken out before the customer is checked: a dish that arrives after its guest has left must
    // still use up its entry, or the dishes behind it would be matched to the wrong tables.
    const DishTarget target = queue.front();
    queue.pop_front();

    auto* customer = dynamic_cast<RQCustomer*>(getChildByTag(target.customerTag));
    // The tag alone could name a new guest at the same table, and one that is already leaving
    // takes no more dishes.
    if (!customer || customer->getSerial() != target.serial || !customer->isWaiting()) return;
    switch (family) {
        case DishFamily::kBurger: customer->removeHambergOrder(); break;
        case DishFamily::kDrink: customer->removeDrinkOrder(); break;
        case DishFamily::kFries: customer->removeChipsOrder(); break;
        case DishFamily::kDessert: customer->removeDessertOrder(); break;
        case DishFamily::kHotDog: customer->removeHotDogOrder(); break;
    }
}

// --- money -------------------------------------------------------------------------------------

void RQGameViewLayer::showMoneyAtTableNo(int tableTag) {
    const int t = tableTag - kFirstTableCloth;
    if (!validTable(t)) return;
    if (tableMoney[t] == 0) {
        tableFree[t] = true;
        updateCustomer();
        return;
    }
    // Without its picture the money still has to lie there and vanish, or the table is lost.
    gv::Node* moneyPicture = gv::Sprite::create("RQMoney.png");
    if (!moneyPicture) moneyPicture = gv::Node::create();
    if (const gv::Node* cloth = getChildByTag(tableTag)) moneyPicture->setPosition(cloth->getPosition());
    addChild(moneyPicture, 0, tableTag + 4);
    // The table stays taken while this runs, since nothing here sets tableFree; moneyDisappeared
    // or an earlier collectAtTable does.
    moneyPicture->runAction(gv::Sequence::create(
        gv::DelayTime::create(kMoneyWaitTime), gv::Blink::create(kMoneyBlinkTime, kMoneyBlinks),
        gv::CallFuncN::create([this, t](gv::Node* n) { moneyDisappeared(n, t); })));
}

void RQGameViewLayer::moneyDisappeared(gv::Node* moneyPicture, int table) {
    moneyPicture->removeFromParent();
    tableFree[table] = true;  // tableMoney stays: it is paid with the next collection here
    updateCustomer();
}

void RQGameViewLayer::collectAtTable(int t) {
    if (!validTable(t)) return;
    // The guest may still be walking out when its table is tapped; it is removed so that its tag
    // is free for the next one here.
    if (gv::Node* leaving = getChildByTag(kFirstCustomer + t)) leaving->removeFromParent();
    tableFree[t] = true;
    if (tableMoney[t] == 0) {
        updateCustomer();
        return;
    }
    playEffect("jiafen.mp3");
    // Has to come before updateCustomer at the end, which may seat a guest here and write its
    // order into the same row.
    for (int& entry : tableOrders[t])
        if (entry != 0) entry = 0;
    // What was paid into this table's money is sold now that the money is taken.
    for (int i = 0; i < kSoldKinds; ++i) {
        soldCount[i] += tablePaidDishes[t][i];
        tablePaidDishes[t][i] = 0;
    }
    const int amount = tableMoney[t];
    // Earnings count when the money is collected, so what still lies on a table is not in
    // shiftEarnings.
    shiftEarnings += amount;
    saveUserDataToDataBase(amount);

    const gv::Node* cloth = getChildByTag(kFirstTableCloth + t);
    if (gv::Label* earned = gv::Label::create(formatInt(amount), "Arial", kEarnedLabelFontSize)) {
        earned->setColor(kEarnedLabelColor);
        earned->setOutline(kEarnedLabelOutlineColor, kEarnedLabelOutlineWidth);
        if (cloth) earned->setPosition(cloth->getPosition());
        addChild(earned, 1);
        const gv::Vec2 to = moneyLabel ? moneyLabel->getPosition() : earned->getPosition();
        earned->runAction(gv::Sequence::create(gv::MoveTo::create(kEarnedLabelFlight, to),
                                               gv::CallFuncN::create([this](gv::Node* n) {
                                                   n->removeFromParent();
                                                   showMoneyLabel();
                                               })));
    } else {
        showMoneyLabel();
    }
    tableMoney[t] = 0;
    updateCustomer();
}

void RQGameViewLayer::saveUserDataToDataBase(int amount) {
    // The ledger's answer replaces the local figure, so the two do not drift apart. Waste comes in
    // as a negative amount.
    money = Ledger::current().book(amount).dayMoney;
}

void RQGameViewLayer::wastedMaterialIncreased(int index) {
    if (index < 0 || index >= kWasteKinds) return;
    ++wastedCount[index];
    const int price = wastedMaterialPrice[index];
    shiftEarnings -= price;
    saveUserDataToDataBase(-price);
    showMoneyLabel();
}

void RQGameViewLayer::trashCanCollectTrash() {
    playEffect("daolaji.mp3");
    gv::Node* lid = getChildByTag(kTrashLid);
    if (!lid) return;
    lid->runAction(gv::Sequence::create(
        gv::OrbitCamera::create(kLidFlipTime, kLidFlipRadius, 0, 0, 90, 90, 0),
        gv::OrbitCamera::create(kLidFlipTime, kLidFlipRadius, 0, 0, 0, 0, 0),
        gv::CallFunc::create([this] { playEffect("jianfen.mp3"); })));
    // One blink at a time: trash thrown in during its 3 s flips the lid but adds no second badge.
    if (!canBlinkLevelBadge) return;
    gv::Sprite* blink = gv::Sprite::create("levelBkBlink.png");
    if (!blink) return;
    canBlinkLevelBadge = false;
    if (levelBadge) blink->setPosition(levelBadge->getPosition());
    addChild(blink);
    blink->runAction(gv::Sequence::create(gv::Blink::create(kBadgeBlinkTime, kBadgeBlinks),
                                          gv::CallFuncN::create([this](gv::Node* n) {
                                              n->removeFromParent();
                                              canBlinkLevelBadge = true;
                                          })));
}

// --- levels, lives, time -----------------------------------------------------------------------

void RQGameViewLayer::servedCustomerIncreased() {
    // Five served guests make a level, and the count starts again at 0. The dish cap rises by one
    // per level until 12: with type 2 it goes from 5 to 12 in seven levels, that is 35 guests.
    if (++servedSinceLevelUp != kServedPerLevel) return;
    servedSinceLevelUp = 0;
    ++level;
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* banner = gv::Sprite::create("levelUp.png")) {
        banner->setPosition(win.width / 2, -sizeOf(banner).height / 2);
        addChild(banner, 2);
        banner->runAction(gv::Sequence::create(gv::MoveTo::create(kLevelUpRise, {win.width / 2, win.height / 2}),
                                               gv::FadeOut::create(kLevelUpFade),
                                               gv::CallFuncN::create([](gv::Node* n) { n->removeFromParent(); })));
    }
    playEffect("level_up.mp3");
    if (levelLabel) levelLabel->setString(formatInt(level));
    if (maxOrderedDishes < kMaxDishCap) ++maxOrderedDishes;
}

void RQGameViewLayer::unservedCustomerIncreased() {
    if (getMode() == 0 && !lifeSprites.empty()) {
        lifeSprites.back()->removeFromParent();
        lifeSprites.popBack();
    }
    // Counted in both modes, but the third lost guest ends the shift in mode 0 alone.
    ++unservedCount;
    if (getMode() == 0 && unservedCount == kLives) gameOver();
}

void RQGameViewLayer::gameUpdate(float) {
    // A call takes off 100 / 180, about 0.56 percent, so the bar runs empty as the clock reaches
    // 180 s.
    if (getMode() == 1 && timerBar) timerBar->setPercentage(timerBar->getPercentage() - 100.0f / kShiftLength);
    elapsedTime += 1;
    if (getMode() == 1 && elapsedTime >= kShiftLength) {
        gameOver();
        unschedule("gameUpdate");
    }
}

void RQGameViewLayer::gameOver() {
    // A second call must not start the jingle or open the earnings sheet again.
    if (isGameOver) return;
    if (prefs::hasEffect()) {
        gv::Audio::instance().playBackgroundMusic("game_over.mp3", false);
        scheduleOnce("changeBackgroundMusic", [this](float dt) { changeBackgroundMusic(dt); }, kEndJingleLength);
    }
    // From here on updateCustomer turns away the calls of guests still on the floor.
    isGameOver = true;
    gamePause();
    saveUserData();
    Ledger::current().writeCashCopy();  // the earnings sheet's figures are in the file too
    // Comes last: the figures are stored, and pauseTree has already walked the children, so what
    // the host adds now is not paused by it.
    if (const ShiftHost* host = floorRun().host; host && host->earningsOver) host->earningsOver(*this);
}

void RQGameViewLayer::saveUserData() {
    if (shiftRecorded) return;  // one entry per shift
    shiftRecorded = true;
    HighScoreList::recordNow(shiftEarnings);
}

// --- pause -------------------------------------------------------------------------------------

void RQGameViewLayer::pauseTree(gv::Node* node) {
    // Scheduler and actions are stopped node by node, so the walk has to go down to the guests and
    // their portraits.
    node->pauseSchedulerAndActions();
    const std::vector<gv::Node*> children = node->getChildren();
    for (gv::Node* child : children) pauseTree(child);
}

void RQGameViewLayer::resumeTree(gv::Node* node) {
    node->resumeSchedulerAndActions();
    const std::vector<gv::Node*> children = node->getChildren();
    for (gv::Node* child : children) resumeTree(child);
}

void RQGameViewLayer::gamePause() { pauseTree(this); }
void RQGameViewLayer::gameContinue() { resumeTree(this); }

// --- automation --------------------------------------------------------------------------------

gv::Vec2 RQGameViewLayer::getTableClothPosition(int table) const {
    // A missing cloth also gives (0, 0), so the caller cannot tell it from a cloth at the origin.
    const gv::Node* cloth = validTable(table) ? getChildByTag(kFirstTableCloth + table) : nullptr;
    return cloth ? cloth->getPosition() : gv::Vec2{};
}

gv::Vec2 RQGameViewLayer::getButtonPosition(int tag) const {
    const gv::Node* node = tag >= kFriesButton && tag <= kTrashCan ? getChildByTag(tag) : nullptr;
    return node ? node->getPosition() : gv::Vec2{};
}

RQGameViewLayer::Snapshot RQGameViewLayer::snapshot() const {
    Snapshot s;
    s.money = money;
    std::copy(std::begin(tableMoney), std::end(tableMoney), s.tableMoney.begin());
    for (int t = 0; t < kTableCount; ++t)
        std::copy(std::begin(tableOrders[t]), std::end(tableOrders[t]), s.tableOrders[t].begin());
    s.level = level;
    s.customerCount = customerCount;
    std::copy(std::begin(customerKind), std::end(customerKind), s.customerKind.begin());
    s.servingCustomerTag = servingCustomerTag;
    s.isGameOver = isGameOver;
    std::copy(std::begin(soldCount), std::end(soldCount), s.soldCount.begin());
    std::copy(std::begin(wastedCount), std::end(wastedCount), s.wastedCount.begin());
    s.elapsedTime = elapsedTime;
    s.unservedCount = unservedCount;
    s.servedSinceLevelUp = servedSinceLevelUp;
    std::copy(std::begin(customerGone), std::end(customerGone), s.customerGone.begin());
    std::copy(std::begin(tableFree), std::end(tableFree), s.tableFree.begin());
    s.orderedDishes = orderedDishes;
    s.maxOrderedDishes = maxOrderedDishes;
    s.currentStation = kitchen.getStationInView();
    s.pressedItemTag = pressedItemTag;
    s.canBlinkLevelBadge = canBlinkLevelBadge;
    s.mode = getMode();
    s.type = getType();
    s.lives = lifeSprites.size();
    // Without a timer bar, as in mode 0, timerPercent keeps its default.
    if (timerBar) s.timerPercent = timerBar->getPercentage();
    s.shiftEarnings = shiftEarnings;
    for (int f = 0; f < kDishFamilyCount; ++f)
        for (const DishTarget& d : dishTargets[f]) s.dishTargets[f].push_back(d.customerTag);
    return s;
}
