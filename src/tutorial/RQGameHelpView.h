#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gv/Layer.h"
#include "gv/Ref.h"
#include "stations/RQKitchen.h"

namespace gv {
class FiniteTimeAction;
class MenuItem;
class Sprite;
}  // namespace gv
class RQGameViewChipsLayer;
class RQGameViewDrinkLayer;
class RQGameViewHamburgLayer;

// The tutorial: a still copy of the floor with two customers, the three stations for display
// only, and a pointing finger that plays one whole service by itself. The first customer gets
// a double burger, a coffee with milk and fries, the second hot dog 3. Every step starts the
// next one when the finger's move ends; the player can only leave, by the return button or the
// back key. Opened as a scene of its own from the opening view (formerViewTag 0) or by the
// pause menu over a paused shift (formerViewTag 1), which decides where leaving goes.
class RQGameHelpView final : public gv::Layer {
public:
    // Finger speeds, points per second.
    static constexpr float kNormalSpeed = 150;
    static constexpr float kDoubleSpeed = 300;   // to the steak container
    static constexpr float kTripleSpeed = 450;   // into a station just switched to
    static constexpr float kTwoThirdsSpeed = 225;
    static constexpr float kPauseSeconds = 1;    // the finger rests on what it tapped
    static constexpr float kSwipeSeconds = 2;    // the swipe across the turning steak
    static constexpr float kCustomerLeaveSeconds = 1;
    static constexpr float kMoneyPulseScale = 1.2f;
    static constexpr float kMoneyPulseSeconds = 0.5f;  // each way
    static constexpr float kCircleStartScale = 0.1f;
    static constexpr float kCircleSeconds = 0.4f;
    static constexpr float kArrowBlinkSeconds = 0.8f;
    static constexpr unsigned kArrowBlinkRounds = 1073741824;
    static constexpr int kTouchPriority = -2;
    static constexpr int kHostStatus = 3;

    // Where the demonstration dishes are built: on the grill station's first saucer.
    static constexpr float kBurgerStackX = 530;
    static constexpr float kBurgerStackStartY = 51.5f;
    static constexpr float kBurgerLayerStep = 10;
    static constexpr gv::Vec2 kDishPoint{530, 51.5f};
    static constexpr gv::Vec2 kFirstTablePoint{235, 230};
    static constexpr gv::Vec2 kSecondTablePoint{405, 230};
    static constexpr float kTableArrowY = 251;
    static constexpr float kCustomerBaseY = 251;
    static constexpr int kFirstOrderCount = 3;

    // Still floor pictures, by tag.
    static constexpr int kFriesButtonTag = 8;
    static constexpr int kDrinkButtonTag = kFriesButtonTag + RQKitchen::kDrink;
    static constexpr int kGrillButtonTag = kFriesButtonTag + RQKitchen::kGrill;
    static constexpr int kTrashCanTag = 11;
    static constexpr int kSettingButtonTag = 13;

    static gv::Scene* scene();
    static RQGameHelpView* create();
    ~RQGameHelpView() override;
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQGameHelpView"; }

    // Claims every touch and does nothing with it: the script plays alone.
    bool onTouchBegan(gv::Touch* touch) override;
    // It takes every touch: only its return button (its menu's) is reached.
    bool coversTapsBelow() const override { return true; }
    void keyBackClicked() override;

    // kAsScene (0): leaving opens a new opening view; kOverPauseMenu (1): leaving hands the
    // pause menu it lies on back.
    static constexpr int kAsScene = 0;
    static constexpr int kOverPauseMenu = 1;
    void setFormerViewTag(int tag) { formerViewTag = tag; }
    int getFormerViewTag() const { return formerViewTag; }

    void createGameHelpViewReturnMenu();
    void returnCallback(gv::MenuItem* sender);
    void initOrderDialog();
    void initOrderDialog2();
    void createGameViewMenu();
    void createGameViewTrashMenu();
    void createGameViewSettingMenu();

    // --- the script, in order of play ----------------------------------------------------
    void start();
    // grill lesson
    void pressSteakContainer();
    void pressStove();
    void tapSteak();
    void moveSteakToHamburgContainer();
    void pressLettuce();
    void pressBreadUpside();
    void selectHamburg();
    void offerHamburg();
    // drink lesson
    void showDrinkHelp();
    void pressDrinkCups();
    void pressCoffee();
    void pressMilkContainer();
    void offerDrink();
    // fries lesson
    void showChipsHelp();
    void pressChipsContainer();
    void pressPan();
    void pressBox();
    void offerChips();
    void offerChipsOver();
    void clearTheTable();
    // hot-dog lesson
    void showHotDogHelp();
    void pressHotDogBread();
    void addHotDogBread();
    void pressHotDogSausage();
    void pressHotDogStove();
    void addHotDogSausage();
    void pressHotDogTomato();
    void addHotDogTomato();
    void pressHotDogSalad();
    void addHotDogSalad();
    void offerHotDog();
    void offerHotDogOver();
    void clearTheTable2();
    void helpOver();

    void showCircle(gv::Vec2 point);
    void removeCircle(gv::Node* circle);
    // 1 bottom bun, 2 steak, 3 lettuce, 4 second steak, 5 top bun; others add nothing.
    void addHamburgMaterial(int n);
    void removeHamburgFromContainer();
    // 1 bun, 2 sausage, 3 lettuce, 4 tomato, 5 salad; others give the sausage.
    void addHotDogMaterial(int n);
    void turnOver();

    // --- state (tests and the dump) ----------------------------------------------------
    // Name of the step running now ("start" ... "helpOver").
    const char* getStepName() const { return stepName; }
    int getSteakCount() const { return steakCount; }
    float getBurgerStackY() const { return burgerStackY; }
    const gv::RefVector<gv::Sprite>& getBurgerLayers() const { return burgerLayers; }
    const gv::RefVector<gv::Sprite>& getHotDogItems() const { return hotDogItems; }
    const gv::RefVector<gv::Sprite>& getDemoSausages() const { return demoSausages; }
    const gv::RefVector<gv::Sprite>& getOrderOneIcons() const { return orderOneIcons; }
    const gv::RefVector<gv::Sprite>& getOrderTwoIcons() const { return orderTwoIcons; }
    gv::Sprite* getFinger() const { return finger; }
    gv::Sprite* getArrow() const { return arrow; }
    gv::Sprite* getDemoSteak() const { return demoSteak; }
    gv::Sprite* getMoneySprite() const { return moneySprite; }
    gv::Sprite* getCustomerOne() const { return customerOne; }
    gv::Sprite* getCustomerTwo() const { return customerTwo; }
    gv::Layer* getOrderDialogOne() const { return orderDialogOne; }
    gv::Layer* getOrderDialogTwo() const { return orderDialogTwo; }
    RQGameViewHamburgLayer* getGrillStation() const { return kitchen.getGrill(); }
    RQGameViewChipsLayer* getFriesStation() const { return kitchen.getFries(); }
    RQGameViewDrinkLayer* getDrinkStation() const { return kitchen.getDrink(); }

    // The tutorial's members as they stand, by their own names (of the picture lists, how many
    // there are; step: the step's name): what the automation's dump lists.
    struct Snapshot {
        int steakCount = 0;
        float burgerStackX = 0;
        float burgerStackY = 0;
        std::size_t burgerLayers = 0;
        std::size_t hotDogItems = 0;
        std::size_t demoSausages = 0;
        std::size_t orderOneIcons = 0;
        std::size_t orderTwoIcons = 0;
        int orderOneCount = 0;
        std::array<int, kFirstOrderCount> orderOneItems{};
        int formerViewTag = 0;
        std::string step;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"steakCount", &Snapshot::steakCount},
                std::pair{"burgerStackX", &Snapshot::burgerStackX},
                std::pair{"burgerStackY", &Snapshot::burgerStackY},
                std::pair{"burgerLayers", &Snapshot::burgerLayers},
                std::pair{"hotDogItems", &Snapshot::hotDogItems},
                std::pair{"demoSausages", &Snapshot::demoSausages},
                std::pair{"orderOneIcons", &Snapshot::orderOneIcons},
                std::pair{"orderTwoIcons", &Snapshot::orderTwoIcons},
                std::pair{"orderOneCount", &Snapshot::orderOneCount},
                std::pair{"orderOneItems", &Snapshot::orderOneItems},
                std::pair{"formerViewTag", &Snapshot::formerViewTag},
                std::pair{"step", &Snapshot::step});
        }
    };
    Snapshot snapshot() const;

    // The layout points the script uses, in the tutorial's space.
    gv::Vec2 shelfSaucer(int row, int column) const;  // the grill station's shelf place
    gv::Vec2 shelfArrow(int row, int column) const;   // the same raised by half a saucer
    gv::Vec2 dishArrow() const;                       // over kDishPoint
    gv::Vec2 buttonPoint(int tag) const;              // a still station button
    gv::Vec2 buttonArrow(int tag) const;              // the same raised by its height

private:
    using Step = void (RQGameHelpView::*)();
    // The mechanics every step shares: the step is named (and, unless noCircle, a circle pops
    // up at the finger) before its own effect; afterwards the arrow jumps to its point and the
    // finger travels at `speed` after `delay`, then calls `next`.
    void beginStep(const char* name, bool circle = true);
    void pointArrowAt(gv::Vec2 point);
    void moveFinger(gv::Vec2 target, float speed, float delay, Step next);
    void fingerThen(std::vector<gv::FiniteTimeAction*> moves, Step next);
    gv::Sprite* addDish(const char* picture, gv::Vec2 at);
    void removeDish(gv::Sprite*& dish);
    void addOrderIcons(gv::Layer* dialog, gv::Sprite* bubble, const std::vector<const char*>& pictures,
                       gv::RefVector<gv::Sprite>& icons);
    void dropOrderIcon(gv::RefVector<gv::Sprite>& icons, bool first);
    void sendCustomerAway(gv::Sprite* customer, gv::Layer*& dialog, Step next);
    void leave();

    gv::RefVector<gv::Sprite> demoSausages;
    gv::Sprite* moneySprite = nullptr;
    gv::Sprite* friesSprite = nullptr;
    gv::Sprite* friesBoxSprite = nullptr;
    gv::Sprite* coffeeCup = nullptr;
    gv::Sprite* coffeeWithMilkCup = nullptr;
    gv::Sprite* demoSteak = nullptr;
    gv::RefVector<gv::Sprite> burgerLayers;  // bottom first
    gv::RefVector<gv::Sprite> hotDogItems;
    float burgerStackY = kBurgerStackStartY;
    float burgerStackX = kBurgerStackX;
    int steakCount = 0;
    gv::Sprite* arrow = nullptr;
    gv::Sprite* finger = nullptr;
    gv::Sprite* customerOne = nullptr;
    gv::Sprite* customerTwo = nullptr;
    gv::Layer* orderDialogOne = nullptr;
    gv::Layer* orderDialogTwo = nullptr;
    gv::RefVector<gv::Sprite> orderOneIcons;  // in bubble order
    gv::RefVector<gv::Sprite> orderTwoIcons;
    int orderOneCount = kFirstOrderCount;
    int orderOneItems[kFirstOrderCount] = {4, 6, 7};
    int formerViewTag = 0;
    // The grill, fries and drink stations, display only, and their still buttons.
    RQKitchen kitchen{this, kFriesButtonTag, RQKitchen::Use::kDisplay};
    const char* stepName = "";
};
