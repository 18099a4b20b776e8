#pragma once
#include <optional>
#include <tuple>
#include <utility>

#include "stations/RQStationLayer.h"

namespace gv {
class ProgressTimer;
class Sprite;
}  // namespace gv

// The drink and dessert station: juice, soda, coffee and milk machines, a stack of cups and
// three desserts on saucers along the bottom. Tap the cups, then a machine: a cup slides in
// and fills. A full coffee is moved to the milk machine, since customers only take coffee
// with milk. The floor asks whether the selected cup or dessert is what a customer wants and
// has the station send it. Desserts never run out. The tutorial builds a display-only one
// (backTag 2).
class RQGameViewDrinkLayer : public RQStationLayer {
public:
    // Selection codes (highLightType), besides kNothing. The four cup codes also name their
    // machine.
    static constexpr int kDessert1 = 1;
    static constexpr int kDessert2 = 2;
    static constexpr int kDessert3 = 3;
    static constexpr int kCups = 4;
    static constexpr int kCoffeeCup = 5;
    static constexpr int kMilkCup = 6;
    static constexpr int kSodaCup = 7;
    static constexpr int kJuiceCup = 8;
    static constexpr int kCodeCount = 9;  // every code is below
    static constexpr const char* kShortcutKey = "D";

    // Drink numbers asked by the floor.
    static constexpr int kSoda = 1;
    static constexpr int kJuice = 2;
    static constexpr int kCoffeeWithMilk = 3;

    static constexpr float kMachineShiftX = -20;    // the row of machines sits left of centre
    static constexpr float kCupsRightMargin = 80;
    static constexpr float kCupY = 55;              // cups stand under the machines here
    static constexpr float kCoffeeBarY = 81;        // coffee and milk bars above the machines
    static constexpr float kSaucerStepX = 10;       // each saucer up the stack sits further left
    static constexpr float kSaucerGap = 4;
    static constexpr float kDessertRise = 4;
    static constexpr float kCupSeconds = 0.5f;      // cups to a machine
    static constexpr float kToMilkSeconds = 0.2f;
    static constexpr float kServeSeconds = 0.5f;    // to the table
    static constexpr float kFillStep = 1.0f;        // seconds per filling step
    static constexpr float kJuiceStartPercent = 16;
    static constexpr double kJuicePercentStep = 9.666666666666666;
    static constexpr double kJuiceFullPercent = 77.89473684210526;
    static constexpr double kCoffeePercentStep = 16.666666666666668;
    static constexpr double kMilkPercentStep = 33.333333333333336;
    static constexpr double kFullPercent = 100;
    static constexpr gv::Vec2 kTooltipOffset{60, 60};  // the milk hint, from the coffee machine
    static constexpr float kTooltipDelay = 3;
    static constexpr float kTooltipFade = 2;

    static RQGameViewDrinkLayer* create();

    RQGameViewDrinkLayer();
    ~RQGameViewDrinkLayer() override;
    bool init() override;
    const char* className() const override { return "RQGameViewDrinkLayer"; }

    bool onTouchBegan(gv::Touch* touch) override;
    const char* shortcutKey() const override { return kShortcutKey; }

    // --- station conventions (focus: the cups) ---------------------------------------------
    void showHighLight(int kind) override;

    // --- serving (the floor asks) -------------------------------------------------------------
    // 1 when the selected cup is that drink (1 soda, 2 juice, 3 coffee with milk) and full,
    // else 0. A plain coffee offered to a coffee customer shows the milk hint.
    int needToOfferDrink(int drinkNumber);
    bool needToOfferDessert(int dessertNumber);
    void sodaGoToCustomer(gv::Vec2 point);
    void juiceGoToCustomer(gv::Vec2 point);
    void coffeeWithMilkGoToCustomer(gv::Vec2 point);
    void dessertGoToCustomer(gv::Vec2 point);

    // --- engine callbacks ---------------------------------------------------------------------
    void juiceStartToMake();
    void sodaStartToMake();
    void coffeeStartToMake();
    void coffeeStartToAddMilk();
    void makeJuice(float dt);
    void makeSoda(float dt);
    void makeCoffee(float dt);
    void addMilk(float dt);
    void showTooltip(int kind);  // 1: the milk hint
    void sodaGoToCustomerHasDown();
    void juiceGoToCustomerHasDown();
    void coffeeWithMilkGoToCustomerHasDown();
    void dessertGoToCustomerHasDown(gv::Node* node);
    void removeDrinkFromContainer(int drinkNumber);

    // --- layout, in station coordinates (tutorial and tests) ----------------------------------
    gv::Vec2 getCupsPosition() const;
    gv::Vec2 getDessertPosition(int dessert) const;  // 1..3
    gv::Vec2 getMachinePosition(int cupCode) const;  // kCoffeeCup, kMilkCup, kSodaCup, kJuiceCup
    gv::Vec2 getCupPosition(int cupCode) const;      // where a cup stands at that machine
    // Where the thing a selection code names is tapped (a cup code: its machine); (0, 0) for
    // other codes and for a picture that is missing.
    gv::Vec2 getItemPosition(int code) const;

    // --- state (tests, tutorial, dump) ---------------------------------------------------------
    // Per machine, by its cup code; nullptr / false for other codes.
    gv::Sprite* getCup(int cupCode) const;
    bool getHasCup(int cupCode) const;
    bool getIsReady(int cupCode) const;
    gv::ProgressTimer* getBar(int cupCode) const;  // present only while filling

    // The station's members as they stand, by their own names: what the automation's dump
    // lists and the bot plays from. A bar's percentage is there only while it fills.
    struct Snapshot : RQStationLayer::Snapshot {
        bool hasJuiceCup = false;
        bool hasSodaCup = false;
        bool hasCoffeeCup = false;
        bool hasCoffeeWithMilkCup = false;
        bool isJuiceReady = false;
        bool isSodaReady = false;
        bool isCoffeeReady = false;
        bool isCoffeeWithMilkReady = false;
        std::optional<float> juiceBar;
        std::optional<float> sodaBar;
        std::optional<float> coffeeBar;
        std::optional<float> milkBar;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::tuple_cat(RQStationLayer::Snapshot::fields(), std::make_tuple(
                std::pair{"hasJuiceCup", &Snapshot::hasJuiceCup},
                std::pair{"hasSodaCup", &Snapshot::hasSodaCup},
                std::pair{"hasCoffeeCup", &Snapshot::hasCoffeeCup},
                std::pair{"hasCoffeeWithMilkCup", &Snapshot::hasCoffeeWithMilkCup},
                std::pair{"isJuiceReady", &Snapshot::isJuiceReady},
                std::pair{"isSodaReady", &Snapshot::isSodaReady},
                std::pair{"isCoffeeReady", &Snapshot::isCoffeeReady},
                std::pair{"isCoffeeWithMilkReady", &Snapshot::isCoffeeWithMilkReady},
                std::pair{"juiceBar", &Snapshot::juiceBar},
                std::pair{"sodaBar", &Snapshot::sodaBar},
                std::pair{"coffeeBar", &Snapshot::coffeeBar},
                std::pair{"milkBar", &Snapshot::milkBar}));
        }
    };
    Snapshot snapshot() const;

private:
    void declareItems(gv::TapTargets& targets) override;
    // What one machine's filling needs: its bar, the cup and ready flag it fills, how the bar
    // grows, when the cup is full and what it shows then.
    struct Filling {
        gv::ProgressTimer*& bar;
        float& percent;  // kept as well, so a bar picture that failed to load stalls nothing
        gv::Sprite* cup;
        bool& ready;
        const char* barPicture;
        gv::Vec2 barPosition;
        float startPercent;
        double step;
        double full;
        const char* fullPicture;
        const char* key;
    };

    void initDrinkMaterial();
    void tapMachine(int cupCode);
    void tapMilkMachine();
    void startFilling(int cupCode);
    void fillStep(int cupCode);
    Filling filling(int cupCode);
    void sendCup(int cupCode, gv::Vec2 point, void (RQGameViewDrinkLayer::*arrived)());

    gv::Size winSize;

    gv::Sprite* juiceContainer = nullptr;
    gv::Sprite* sodaContainer = nullptr;
    gv::Sprite* coffeeContainer = nullptr;
    gv::Sprite* milkContainer = nullptr;
    gv::Sprite* cups = nullptr;
    gv::Sprite* dessert1 = nullptr;
    gv::Sprite* dessert2 = nullptr;
    gv::Sprite* dessert3 = nullptr;

    gv::Sprite* juiceCup = nullptr;
    gv::Sprite* sodaCup = nullptr;
    gv::Sprite* coffeeCup = nullptr;
    gv::Sprite* coffeeWithMilkCup = nullptr;
    bool hasJuiceCup = false;
    bool hasSodaCup = false;
    bool hasCoffeeCup = false;
    bool hasCoffeeWithMilkCup = false;
    gv::ProgressTimer* juiceBar = nullptr;
    gv::ProgressTimer* sodaBar = nullptr;
    gv::ProgressTimer* coffeeBar = nullptr;
    gv::ProgressTimer* milkBar = nullptr;
    bool isJuiceReady = false;
    bool isSodaReady = false;
    bool isCoffeeReady = false;
    bool isCoffeeWithMilkReady = false;
    float juicePercent = 0, sodaPercent = 0, coffeePercent = 0, milkPercent = 0;
};
