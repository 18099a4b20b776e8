#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "floor/FloorSeat.h"
#include "gv/Layer.h"
#include "gv/Ref.h"
#include "stations/DishFamily.h"
#include "stations/RQKitchen.h"

namespace gv {
class InputBindings;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace gv
class RQGameViewHamburgLayer;
class RQGameViewChipsLayer;
class RQGameViewDrinkLayer;
struct ShiftHost;

// The restaurant floor: the hub of one shift. It draws the tables, level, money and lives or
// time bar, owns the three kitchen stations and the customers, runs the game loop, books the
// money and turns the player's taps into serving, collecting, throwing away and switching.
// It fills in the seat of each customer and the counter of its kitchen's stations; the pause
// menu and the earnings sheet come from the run's ShiftHost.
//
// Node tags on the floor: 0 fries button, 1 drink button, 2 grill button, 3 trash can, 4 its
// lid, 5 settings button, 6 + table the table cloth, 10 + table the customer (later its money).
// Table 0 is the rightmost.
class RQGameViewLayer : public gv::Layer {
public:
    // What the floor charges for a delivered dish, by OrderNo - 1 (1-4 burgers, 5-7 drinks,
    // 8 fries, 9-11 desserts, 12-14 hot dogs); the earnings sheet values each dish by it too.
    static constexpr int soldFoodPrice[14] = {14, 16, 18, 20, 8, 12, 16, 16, 10, 10, 10, 12, 12, 14};
    // Charge per thrown-away material, by waste index (0-4 burger, 5-9 hot-dog materials).
    static constexpr int wastedMaterialPrice[10] = {2, 2, 1, 2, 3, 2, 2, 1, 1, 1};

    static constexpr int kTableCount = 4;
    static constexpr int kSoldKinds = 14;
    static constexpr int kWasteKinds = 10;
    // Node tags on the floor.
    enum Tag { kFriesButton = 0, kDrinkButton = 1, kGrillButton = 2, kTrashCan = 3, kTrashLid = 4,
               kSettingsButton = 5, kFirstTableCloth = 6, kFirstCustomer = 10 };
    // The stations (kFries, kDrink, kGrill), which are also their buttons' tags.
    using enum RQKitchen::Station;

    static RQGameViewLayer* create();
    // The floor most recently initialised and not destroyed yet; nullptr when there is none.
    static RQGameViewLayer* sharedRQGameViewLayer();
    // Who opens the pause menu and shows the earnings sheet for the run's floors; nullptr for
    // nobody. The host outlives every floor of the run.
    static void setShiftHost(const ShiftHost* host);
    // 0 continuous (three lives), 1 time-limited (180 s).
    static int getMode();
    static void setMode(int mode);
    // 0 easy, 1 normal, 2 hard.
    static int getType();
    static void setType(int type);

    ~RQGameViewLayer() override;
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQGameViewLayer"; }

    // --- input ----------------------------------------------------------------------------
    void onTouchesBegan(const gv::TouchSet& touches) override;
    void onTouchesMoved(const gv::TouchSet& touches) override;
    void onTouchesEnded(const gv::TouchSet& touches) override;
    void keyBackClicked() override;
    // Hit area of table t: the cloth's box made 171 high from its bottom-left corner, so it
    // reaches over the seated customer. Empty when the cloth is missing.
    gv::Rect tableHitArea(int table) const;
    // Hit area of the button or can with this tag (0..5); the settings button has a fixed
    // corner area. Empty when the node is missing.
    gv::Rect buttonHitArea(int tag) const;
    // What the keys and a pad reach on the floor: the tables (the digits 1 to 4 put the focus
    // on them, from the left), the station buttons (a station's letter on its button while
    // another is shown), the trash can at the grill and the settings button (a pad's Start).
    void declareTapTargets(gv::TapTargets& targets) override;
    // The keys of those, by table (table 0 is the rightmost).
    static constexpr const char* kTableKeys[kTableCount] = {"4", "3", "2", "1"};
    // The floor's shortcuts in the run's bindings, for the screens that list the keys.
    static void declareShortcutKeys(gv::InputBindings& bindings);

    // --- customers and dishes -------------------------------------------------------------
    // A portrait kind 1..8 not used by another customer on the floor; counts the customer.
    int getCustomerNo(int tableTag);
    void setCustomerOrder(int table, int o1, int o2, int o3);
    // Brings at most one new customer to a free table, if the dish cap allows.
    void updateCustomer(gv::Ref* object = nullptr);
    // A station's dish of this family has landed: it is struck from the order of the customer
    // it was sent to.
    void offerFoodHasDown(DishFamily family);
    void wastedMaterialIncreased(int index);
    void trashCanCollectTrash();
    void unservedCustomerIncreased();
    void servedCustomerIncreased();
    void reduceCurrentFoodCount(int n);
    void customerLeave(int customerTag);
    void showMoneyAtTableNo(int tableTag);
    bool getIsGameOver() const { return isGameOver; }
    // What a customer seated here tells the floor through; the floor hands one to each
    // customer it brings in.
    FloorSeat customerSeat();
    // Tells this floor from every other one, even from one built later at the same address.
    unsigned getSerial() const { return serial; }

    // The player's tap on table t (0..3) with a waiting customer, and on a table with money.
    void serveAtTable(int table);
    void collectAtTable(int table);

    // --- shift ---------------------------------------------------------------------------
    void gameUpdate(float dt);
    void gameOver();
    void changeBackgroundMusic(float dt);
    // Books an amount (negative for waste) into today's ledger row and the player's cash (a new
    // row when the shift has run past midnight); the floor's money is then the day's money as
    // the books answer it. A stored booking is in the books when this returns; one that waits
    // for the books is kept beside them and counts in every figure the game shows; what the
    // books refuse at their bound counts in none.
    void saveUserDataToDataBase(int amount);
    // Records the shift's net earnings in the high-score list.
    void saveUserData();

    // Pause and resume the floor and everything below it.
    void gamePause();
    void gameContinue();

    // --- stations ------------------------------------------------------------------------
    void menuCallback(int tag);
    void settingMenuCallback(int tag);

    // --- read access -----------------------------------------------------------------------
    const int* getSoldCount() const { return soldCount; }      // 14, by OrderNo - 1
    const int* getWastedCount() const { return wastedCount; }  // 10, by waste index
    int getMoney() const { return money; }
    // Collections less waste charges booked during this shift.
    int getShiftEarnings() const { return shiftEarnings; }
    int getLevel() const { return level; }
    int getCurrentStation() const { return kitchen.getStationInView(); }
    int getServingCustomerTag() const { return servingCustomerTag; }
    int getTableMoney(int table) const { return tableMoney[table]; }
    const int* getTableOrder(int table) const { return tableOrders[table]; }
    bool isTableFree(int table) const { return tableFree[table]; }
    bool isCustomerGone(int table) const { return customerGone[table]; }
    int getCustomerCount() const { return customerCount; }
    int getOrderedDishes() const { return orderedDishes; }
    int getMaxOrderedDishes() const { return maxOrderedDishes; }
    int getUnservedCount() const { return unservedCount; }
    float getElapsedTime() const { return elapsedTime; }
    std::size_t getLifeCount() const { return lifeSprites.size(); }
    gv::Sprite* getLifeSprite(std::size_t i) const { return lifeSprites.at(i); }
    gv::ProgressTimer* getTimerBar() const { return timerBar; }
    RQGameViewHamburgLayer* getGrillStation() const { return kitchen.getGrill(); }
    RQGameViewChipsLayer* getFriesStation() const { return kitchen.getFries(); }
    RQGameViewDrinkLayer* getDrinkStation() const { return kitchen.getDrink(); }
    // Where a finger taps table t's cloth, and the button or can with this tag (0..3); (0, 0)
    // when the node is missing.
    gv::Vec2 getTableClothPosition(int table) const;
    gv::Vec2 getButtonPosition(int tag) const;

    // The floor's members as they stand, by their own names: what the automation's dump lists
    // and the bot plays from.
    struct Snapshot {
        int money = 0;
        std::array<int, kTableCount> tableMoney{};
        std::array<std::array<int, 3>, kTableCount> tableOrders{};
        int level = 0;
        int customerCount = 0;
        std::array<int, kTableCount> customerKind{};
        int servingCustomerTag = 0;
        bool isGameOver = false;
        std::array<int, kSoldKinds> soldCount{};
        std::array<int, kWasteKinds> wastedCount{};
        float elapsedTime = 0;
        int unservedCount = 0;
        int servedSinceLevelUp = 0;
        std::array<bool, kTableCount> customerGone{};
        std::array<bool, kTableCount> tableFree{};
        int orderedDishes = 0;
        int maxOrderedDishes = 0;
        int currentStation = 0;
        int pressedItemTag = -1;
        bool canBlinkLevelBadge = false;
        int mode = 0;
        int type = 0;
        std::size_t lives = 0;
        std::optional<float> timerPercent;  // none without a timer bar
        int shiftEarnings = 0;
        // Per family (index family - 1): the customer tags its dishes on their way go to,
        // oldest first.
        std::array<std::vector<int>, kDishFamilyCount> dishTargets;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"money", &Snapshot::money},
                std::pair{"tableMoney", &Snapshot::tableMoney},
                std::pair{"tableOrders", &Snapshot::tableOrders},
                std::pair{"level", &Snapshot::level},
                std::pair{"customerCount", &Snapshot::customerCount},
                std::pair{"customerKind", &Snapshot::customerKind},
                std::pair{"servingCustomerTag", &Snapshot::servingCustomerTag},
                std::pair{"isGameOver", &Snapshot::isGameOver},
                std::pair{"soldCount", &Snapshot::soldCount},
                std::pair{"wastedCount", &Snapshot::wastedCount},
                std::pair{"elapsedTime", &Snapshot::elapsedTime},
                std::pair{"unservedCount", &Snapshot::unservedCount},
                std::pair{"servedSinceLevelUp", &Snapshot::servedSinceLevelUp},
                std::pair{"customerGone", &Snapshot::customerGone},
                std::pair{"tableFree", &Snapshot::tableFree},
                std::pair{"orderedDishes", &Snapshot::orderedDishes},
                std::pair{"maxOrderedDishes", &Snapshot::maxOrderedDishes},
                std::pair{"currentStation", &Snapshot::currentStation},
                std::pair{"pressedItemTag", &Snapshot::pressedItemTag},
                std::pair{"canBlinkLevelBadge", &Snapshot::canBlinkLevelBadge},
                std::pair{"mode", &Snapshot::mode},
                std::pair{"type", &Snapshot::type},
                std::pair{"lives", &Snapshot::lives},
                std::pair{"timerPercent", &Snapshot::timerPercent},
                std::pair{"shiftEarnings", &Snapshot::shiftEarnings},
                std::pair{"dishTargets", &Snapshot::dishTargets});
        }
    };
    Snapshot snapshot() const;

private:
    Counter kitchenCounter();  // what the kitchen's stations tell the floor through
    void createGameViewMenu();
    void createGameViewTrashMenu();
    void createGameViewSettingMenu();
    void moneyDisappeared(gv::Node* moneyPicture, int table);
    void payForDish(int table, int orderNo, DishFamily family, unsigned customerSerial);
    void playEffect(const char* file) const;
    void showMoneyLabel();
    void pauseTree(gv::Node* node);
    void resumeTree(gv::Node* node);

    int customerCount = 0;
    int customerKind[kTableCount] = {-1, -1, -1, -1};
    bool canBlinkLevelBadge = true;
    gv::Sprite* levelBadge = nullptr;
    int tableMoney[kTableCount] = {};
    gv::Sprite* timerFrame = nullptr;
    gv::ProgressTimer* timerBar = nullptr;
    gv::RefVector<gv::Sprite> lifeSprites;
    int servingCustomerTag = 0;
    int money = 0;  // today's money as the books last answered it
    gv::Label* levelLabel = nullptr;
    gv::Label* moneyLabel = nullptr;
    bool isGameOver = false;
    int tableOrders[kTableCount][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    int soldCount[kSoldKinds] = {};
    int wastedCount[kWasteKinds] = {};
    float elapsedTime = 0;
    int unservedCount = 0;
    int servedSinceLevelUp = 0;
    bool customerGone[kTableCount] = {true, true, true, true};
    bool tableFree[kTableCount] = {true, true, true, true};
    int orderedDishes = 0;
    int maxOrderedDishes = 1;
    // The grill, fries and drink stations, and currentStation: the one in view.
    RQKitchen kitchen{this, kFriesButton, RQKitchen::Use::kShift, kitchenCounter()};
    int pressedItemTag = -1;
    int level = 1;

    // The customer each sent dish flies to, per family (index family - 1); dishes of one
    // family land in the order they were sent. The serial tells a later customer at the same
    // table apart from the one the dish was meant for.
    struct DishTarget {
        int customerTag;
        unsigned serial;
    };
    std::deque<DishTarget> dishTargets[kDishFamilyCount];
    std::deque<DishTarget>& targetsOf(DishFamily family) { return dishTargets[static_cast<int>(family) - 1]; }
    // Dishes paid into a table's money and not yet collected, by OrderNo - 1; they count as
    // sold when the money is collected, so the earnings sheet matches what was booked.
    int tablePaidDishes[kTableCount][kSoldKinds] = {};
    int shiftEarnings = 0;
    bool shiftRecorded = false;
    unsigned serial = 0;
};
