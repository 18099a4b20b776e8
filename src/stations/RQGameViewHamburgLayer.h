#pragma once
#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "gv/Ref.h"
#include "stations/RQStationLayer.h"

namespace gv {
class ProgressTimer;
class Sprite;
}  // namespace gv
class RQSteak;

// The grill: steaks on two grill places, a sausage grill, a shelf of burger and hot-dog
// ingredients and two assembly saucers on which burgers and hot dogs are put together by taps
// (tap a thing to select it, tap a target to put it there). The floor owns one for the shift,
// asks it whether the selected dish is what a customer ordered, and has it send or throw
// away that dish. The tutorial builds a display-only one (backTag 2).
//
// Codes, shared by the selection (highLightType) and the assembly lists (materials):
//   0 nothing, 1 steak container, 3 sausage batch / sausage, 4 upper grill steak,
//   5 lower grill steak, 8 raw steak, 9 burnt steak, 10 done steak, 11 first saucer,
//   12 second saucer, 13 bread top, 14 lettuce, 15 cheese, 16 bread bottom, 17 hot-dog bun,
//   18 tomato, 19 salad.
class RQGameViewHamburgLayer : public RQStationLayer {
public:
    // Besides kNothing (0).
    enum Code {
        kSteakContainer = 1,
        kSausage = 3,
        kUpperSteak = 4,
        kLowerSteak = 5,
        kRawSteak = 8,
        kBurntSteak = 9,
        kDoneSteak = 10,
        kHamburgContainer = 11,
        kHotDogContainer = 12,
        kBreadTop = 13,
        kLettuce = 14,
        kCheese = 15,
        kBreadBottom = 16,
        kHotDogBun = 17,
        kTomato = 18,
        kSalad = 19,
    };
    static constexpr int kCodeCount = 20;  // every code is below
    // ContainerState of a saucer.
    static constexpr int kEmpty = 0;
    static constexpr int kBurger = 1;
    static constexpr int kHotDog = 2;

    static constexpr int kMaxBurgerLayers = 5;
    static constexpr int kMaxHotDogItems = 4;
    static constexpr float kLayerStep = 10;            // each burger layer lies this much higher
    static constexpr float kIngredientSeconds = 0.1f;  // shelf to saucer
    static constexpr float kServeSeconds = 0.5f;       // saucer to table, table back, to the can
    static constexpr float kSausageSeconds = 10.0f;
    static constexpr float kSausageSpacing = 30;
    static constexpr int kSausageCount = 5;
    static constexpr int kSteakTag = 6;

    static RQGameViewHamburgLayer* create();
    // The live station initialised last; a display-only station (backTag other than 1) is
    // handed out only when no live one exists. Builds one when there is none at all.
    static RQGameViewHamburgLayer* sharedHamburgLayer();

    // Burger n (1..4), layers from bottom to top; hot dog n (1..3), items in any order.
    // Empty for other numbers.
    static std::vector<int> burgerRecipe(int burgerNo);
    static std::vector<int> hotDogRecipe(int hotDogNo);

    RQGameViewHamburgLayer();
    ~RQGameViewHamburgLayer() override;
    bool init() override;
    const char* className() const override { return "RQGameViewHamburgLayer"; }

    bool onTouchBegan(gv::Touch* touch) override;
    static constexpr const char* kShortcutKey = "G";
    const char* shortcutKey() const override { return kShortcutKey; }
    // A steak turned over by a key or a pad is swiped this far.
    static constexpr gv::Vec2 kTurnSwipe{30, 0};

    // --- station conventions (focus: the steak container) -------------------------------
    void setIsRunInBackground(bool b) override;  // passed on to the steaks on the grill
    void showHighLight(int type) override;  // one marker on screen, whatever path led here
    bool getIsActionDown() const { return isActionDown; }
    void setIsActionDown(bool b) { isActionDown = b; }

    // --- assembly -----------------------------------------------------------------------
    void makeHamburg(int container);
    void makeHotDog(int container);
    bool hotDogContainsMaterial(int container, int material) const;
    // Slides a node to a point in 0.1 s; the station ignores taps meanwhile.
    void moveToPosition(gv::Node* node, gv::Vec2 point);
    void onActionDown();
    void nodeActionDown(gv::Node* node);

    // --- sausages and salad -------------------------------------------------------------
    void startSausageBatch();
    void sausageUpdate(float dt);
    void sausageHasCooked();
    void saladUpdate1(float dt);
    void saladUpdate2(float dt);

    // --- serving and waste (the floor asks) -------------------------------------------------
    // -1 nothing to offer, 0 the selected dish is not the one asked for, 1 it is.
    int needToOfferHamburg(int burgerNo);
    int needToOfferHotDog(int hotDogNo);
    void hamburgGoToCustomer(gv::Vec2 point);
    void hamburgGoToCustomerAndBack(gv::Vec2 point);
    void hotDogGoToCustomer(gv::Vec2 point);
    void hotDogGoToCustomerAndBack(gv::Vec2 point);
    void collectBadMaterial();
    void showTooltip(int type);  // 1 raw steak, 2 burnt steak

    void hamburgGoToCustomerHasDown();
    void hotDogGoToCustomerHasDown();
    void removeHamburgFromHamburgContainer();
    void removeHamburgFromHotDogContainer();
    void removeHotDogFromHamburgContainer();
    void removeHotDogFromHotDogContainer();
    void firstSteakGoToRubbishCan();
    void secondSteakGoToRubbishCan();

    // --- layout, in station coordinates (tutorial and tests) ----------------------------------
    // Shelf saucer of row 0..2 (from the bottom), column 0..1 (from the right).
    gv::Vec2 getShelfSaucerPosition(int row, int column) const;
    // Where a selectable thing lies: any selection code (1, 3, 4, 5, 11..19); (0, 0) else.
    gv::Vec2 getItemPosition(int code) const;
    gv::Vec2 getContainerPosition(int container) const;  // 11 or 12
    gv::Vec2 getGrillPlacePosition(int place) const;     // 4 upper, 5 lower
    gv::Vec2 getSteakGrillPosition() const;
    gv::Vec2 getSausageGrillPosition() const;
    gv::Vec2 getSteakContainerPosition() const;
    gv::Vec2 getSausageContainerPosition() const;
    gv::Vec2 getSaladContainerPosition() const;
    static gv::Vec2 getRubbishCanPosition() { return {42.5f, 42.5f}; }

    // --- state (tests, tutorial, dump) -------------------------------------------------------
    int getContainerState(int container) const;
    std::vector<int> getBurgerList(int container) const;  // layers from bottom to top
    std::vector<int> getHotDogList(int container) const;  // in the order placed
    std::vector<gv::Node*> getBurgerSprites(int container) const;  // a steak layer is its RQSteak
    std::vector<gv::Node*> getHotDogSprites(int container) const;
    float getStackY(int container) const;
    bool isGrillPlaceTaken(int place) const;  // 4 upper, 5 lower
    RQSteak* getFirstSteak() const { return firstSteak.get(); }   // nullptr when the place is free
    RQSteak* getSecondSteak() const { return secondSteak.get(); }
    std::size_t getSausageCount() const { return sausages.size(); }
    gv::Sprite* getSausage(std::size_t i) const { return sausages.at(i); }
    bool getIsSausageCooked() const { return isSausageCooked; }
    gv::ProgressTimer* getSausageTimer() const { return sausageTimer; }
    gv::ProgressTimer* getSaladBar(int container) const;

    // The grill's members as they stand, by their own names: what the automation's dump lists
    // and the bot plays from.
    struct Snapshot : RQStationLayer::Snapshot {
        // One assembly saucer: its ContainerState, its lists and where it lies.
        struct Saucer {
            int state = kEmpty;
            std::vector<int> burger;
            std::vector<int> hotDog;
            float stackY = 0;
            float x = 0;
            float y = 0;

            static constexpr auto fields() {
                return std::make_tuple(
                    std::pair{"ContainerState", &Saucer::state},
                    std::pair{"burger", &Saucer::burger},
                    std::pair{"hotDog", &Saucer::hotDog},
                    std::pair{"stackY", &Saucer::stackY},
                    std::pair{"x", &Saucer::x},
                    std::pair{"y", &Saucer::y});
            }
        };
        bool isActionDown = false;
        Saucer hamburgContainer;
        Saucer hotDogContainer;
        bool hasFirstSteak = false;
        bool hasSecondSteak = false;
        std::size_t sausages = 0;
        bool isSausageCooked = false;
        int servingHamburgContainer = 0;
        int servingHotDogContainer = 0;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::tuple_cat(RQStationLayer::Snapshot::fields(), std::make_tuple(
                std::pair{"isActionDown", &Snapshot::isActionDown},
                std::pair{"hamburgContainer", &Snapshot::hamburgContainer},
                std::pair{"hotDogContainer", &Snapshot::hotDogContainer},
                std::pair{"hasFirstSteak", &Snapshot::hasFirstSteak},
                std::pair{"hasSecondSteak", &Snapshot::hasSecondSteak},
                std::pair{"sausages", &Snapshot::sausages},
                std::pair{"isSausageCooked", &Snapshot::isSausageCooked},
                std::pair{"servingHamburgContainer", &Snapshot::servingHamburgContainer},
                std::pair{"servingHotDogContainer", &Snapshot::servingHotDogContainer}));
        }
    };
    Snapshot snapshot() const;

private:
    // One assembly saucer and what lies on it.
    struct Container {
        int state = kEmpty;
        int burgerCount = 0;
        int burger[kMaxBurgerLayers] = {};
        gv::RefVector<gv::Node> burgerSprites;  // children of the station, bottom first
        float stackY = 0;
        int hotDogCount = 0;
        int hotDog[kMaxHotDogItems] = {};
        gv::RefVector<gv::Node> hotDogSprites;  // children of the station
        gv::ProgressTimer* saladBar = nullptr;
    };

    void declareItems(gv::TapTargets& targets) override;
    void initHamburgMaterial();
    Container* container(int code);
    const Container* container(int code) const;
    void tapSteakGrill(gv::Vec2 point);
    void putSteakOnGrill(int place);
    void addBurgerLayer(int c, gv::Node* node, int material);
    void addHotDogItem(int c, gv::Node* node, int material);
    void takeGrillSteakToSaucer(int c, int place);
    // The selected saucer when it holds a dish of this state, else nullptr.
    Container* selectedDish(int state);
    static gv::Node* movingNode(gv::Node* layer);  // a steak moves by its picture
    // Moves every layer (a steak by its picture), top first, by offset in 0.5 s; `done`
    // follows the bottom one's move.
    void sendDish(const gv::RefVector<gv::Node>& nodes, gv::Vec2 offset, std::function<void()> done);
    void sendDishAndBack(const gv::RefVector<gv::Node>& nodes, gv::Vec2 offset);
    void emptyBurgerIntoCan(int c);
    void emptyHotDogIntoCan(int c);
    void clearBurger(Container& c);
    void clearHotDog(Container& c);
    void steakGoToRubbishCan(int place);
    void saladUpdate(int c);
    void showSausageCue();  // the clear cues' mark of the batch

    bool isActionDown = true;
    gv::RefPtr<RQSteak> firstSteak;   // upper place; kept while it lies there
    gv::RefPtr<RQSteak> secondSteak;  // lower place
    Container containers[2];
    int servingHamburgContainer = kHamburgContainer;
    int servingHotDogContainer = kHamburgContainer;
    gv::RefVector<gv::Sprite> sausages;
    bool isSausageCooked = false;
    gv::ProgressTimer* sausageTimer = nullptr;
    gv::RefVector<gv::Sprite> shelfSaucers;

    // Layout, by selection code (1 steak container, 3 sausage grill, 4/5 grill places,
    // 11/12 saucers, 13..18 shelf ingredients, 19 salad container). The nodes are children of
    // the station and may be missing when a picture is; the positions are always set.
    gv::Sprite* itemNodes[kCodeCount] = {};
    gv::Vec2 itemPositions[kCodeCount];
    gv::Vec2 shelfPositions[3][2];
    gv::Sprite* steakGrill = nullptr;
    gv::Sprite* sausageContainer = nullptr;
    gv::Vec2 steakGrillPosition;
    gv::Vec2 sausageContainerPosition;
};
