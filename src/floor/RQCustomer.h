#pragma once
#include <array>
#include <optional>
#include <tuple>
#include <utility>

#include "floor/FloorSeat.h"
#include "stations/DishFamily.h"
#include "gv/Layer.h"
#include "gv/Ref.h"

namespace gv {
class Sprite;
}

// One guest: walks in from the right to a table, shows an order of one to three dishes in a
// bubble, plays its mood while waiting, turns angry at 60 s and walks out unserved at 90 s, or
// leaves its money once the whole order has arrived. It tells the floor it sits on through the
// seat the floor handed it.
//
// Dishes are OrderNo codes 1..14: 1-4 burgers, 5 soda, 6 juice, 7 coffee, 8 fries,
// 9-11 desserts, 12-14 hot dogs.
class RQCustomer final : public gv::Layer {
public:
    // The mood timeline, one row per portrait kind: frameList[k][0] is the number of steps
    // (99), frameList[k][i] the frame shown at step i; frameTimeList[k][i - 1] how long step i
    // is held, in seconds.
    // OrderNo ranges of the dish kinds.
    static constexpr int kBurgerFirst = 1, kBurgerLast = 4;
    static constexpr int kDrinkFirst = 5, kDrinkLast = 7;
    static constexpr int kFries = 8;
    static constexpr int kDessertFirst = 9, kDessertLast = 11;
    static constexpr int kHotDogFirst = 12, kHotDogLast = 14;
    // The family of a dish; none for a number that is no OrderNo.
    static std::optional<DishFamily> familyOf(int orderNo);
    static constexpr int kKinds = 8;
    static constexpr int kSteps = 99;
    static const std::array<std::array<int, kSteps + 1>, kKinds> frameList;
    static const std::array<std::array<float, kSteps>, kKinds> frameTimeList;

    static constexpr float kPatience = 90.0f;        // seconds before leaving unserved
    static constexpr float kWaitTick = 0.5f;         // waitService interval and step
    static constexpr float kWalkInTime = 0.8f;
    static constexpr float kWalkOutTime = 1.0f;
    static constexpr float kAngrySoundInterval = 4.0f;
    static constexpr float kWrongFoodFrameTime = 0.25f;
    static constexpr float kPortraitLift = 46.0f;    // portrait bottom above the counter picture

    static RQCustomer* create();
    ~RQCustomer() override;
    bool init() override;
    const char* className() const override { return "RQCustomer"; }

    // Before initPortrait; what the seat's calls reach outlives the customer (its floor).
    void setFloorSeat(FloorSeat to) { seat = std::move(to); }
    void setMaxFoodCount(int n) { maxFoodCount = n; }
    int getMaxFoodCount() const { return maxFoodCount; }
    void setFoodCount(int n) { foodCount = n; }
    int getFoodCount() const { return foodCount; }
    virtual gv::RefVector<gv::Sprite>& getOrderSpriteArray() { return orderSpriteArray; }
    virtual void setOrderSpriteArray(const gv::RefVector<gv::Sprite>& pictures);

    // Called by the floor right after adding the customer and setting maxFoodCount.
    void initPortrait(int tableTag);
    void goToTable(int tableTag);
    void takeOrder();
    void showOrder();
    void initOrderDialog();
    void waitService(float dt);
    void changePortraitDisplayFrame(int frame);
    void getAngry();
    void effectUpdate(float dt);
    void giveTheWrongFood();
    void giveTheWrongFoodAniOver();

    // Family numbers of the wanted dishes (0 = none of that family wanted).
    int getHamburgOrderNo() const;
    int getDrinkOrderNo() const;
    int getChipsOrderNo() const;
    int getDessertOrderNo() const;
    int getHotDogOrderNo() const;

    // A dish of that family has arrived.
    void removeHambergOrder();
    void removeDrinkOrder();
    void removeChipsOrder();
    void removeDessertOrder();
    void removeHotDogOrder();
    void eatenUp();
    void leave();
    void checkOut();

    // Walking in or seated, still wanting dishes (false once it has started to leave).
    bool isWaiting() const { return isWaitingAtTable; }
    // Tells customers of the same table apart, since a new one takes the same tag.
    unsigned getSerial() const { return serial; }
    int getKind() const { return kind; }
    int getOrderCount() const { return orderCount; }
    int getOrder(int slot) const { return order[slot]; }
    float getWaitedTime() const { return waitedTime; }
    int getFrameIndex() const { return frameIndex; }
    int getCurrentFrame() const { return currentFrame; }
    bool getIsAngry() const { return isAngry; }
    bool getIsWrongFoodShown() const { return isWrongFoodShown; }
    gv::Sprite* getPortrait() const { return portrait; }
    gv::Layer* getOrderDialog() const { return orderDialog; }

    // The guest's members as they stand, by their own names: what the automation's dump lists
    // and the bot plays from.
    struct Snapshot {
        int kind = 0;
        int tableTag = 0;
        std::array<int, 3> order{};
        int orderCount = 0;
        int foodCount = 0;
        int maxFoodCount = 0;
        float waitedTime = 0;
        float patience = 0;
        int frameIndex = 0;
        int currentFrame = 0;
        float lastFrameTime = 0;
        bool isAngry = false;
        bool isWrongFoodShown = false;
        bool isWaiting = false;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"kind", &Snapshot::kind},
                std::pair{"tableTag", &Snapshot::tableTag},
                std::pair{"order", &Snapshot::order},
                std::pair{"orderCount", &Snapshot::orderCount},
                std::pair{"foodCount", &Snapshot::foodCount},
                std::pair{"maxFoodCount", &Snapshot::maxFoodCount},
                std::pair{"waitedTime", &Snapshot::waitedTime},
                std::pair{"patience", &Snapshot::patience},
                std::pair{"frameIndex", &Snapshot::frameIndex},
                std::pair{"currentFrame", &Snapshot::currentFrame},
                std::pair{"lastFrameTime", &Snapshot::lastFrameTime},
                std::pair{"isAngry", &Snapshot::isAngry},
                std::pair{"isWrongFoodShown", &Snapshot::isWrongFoodShown},
                std::pair{"isWaiting", &Snapshot::isWaiting});
        }
    };
    Snapshot snapshot() const;

private:
    void removeOrderAt(int slot);
    int lastOrderOfFamily(int first, int last) const;
    int firstSlotOfFamily(int first, int last) const;
    const char* angrySound() const;

    int currentFrame = 0;
    bool isWrongFoodShown = false;
    bool isAngry = false;
    float lastFrameTime = 0;
    int frameIndex = 1;
    unsigned angryEffectId = 0;
    int kind = 1;
    int maxFoodCount = 1;
    int foodCount = 0;
    float patience = kPatience;
    float waitedTime = 0;
    int tableTag = 6;
    gv::Layer* orderDialog = nullptr;
    gv::RefVector<gv::Sprite> orderSpriteArray;
    int orderCount = 0;
    int order[3] = {0, 0, 0};
    gv::Size winSize;
    gv::Sprite* portrait = nullptr;
    bool isWaitingAtTable = true;
    FloorSeat seat;
    unsigned serial = 0;
};
