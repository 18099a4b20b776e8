// A shift on the real floor: fries and a coffee with milk made by taps at the stations' own
// points, sent to the customers who ordered them, collected and booked.
#include "game/floor/FloorFixture.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"

namespace {

using floortest::Draw;

constexpr int kCoffeeOrder = 7, kFriesOrder = 8;  // OrderNo
constexpr int kFriesButton = 0, kDrinkButton = 1;

class FriesServing : public floortest::FloorTest {
protected:
    // Today's money as stored in the ledger file.
    int todaysMoneyOnDisk() const { return floortest::booksOnDisk(env.dataDir).todaysMoney; }
    // The table whose seated customer wants `orderNo`, or -1.
    int tableWanting(int orderNo) {
        int found = -1;
        advanceUntil([&] {
            for (int t = 0; t < 4; ++t) {
                RQCustomer* c = customerAt(t);
                if (c && c->isWaiting() && c->getOrderDialog() && c->getOrderDialog()->getParent() &&
                    c->getOrder(0) == orderNo)
                    found = t;
            }
            return found >= 0;
        }, 10);
        return found;
    }
    void tapIn(gv::Node* station, gv::Vec2 point) { tap(station->convertToWorldSpace(point)); }
    bool moneyLiesAt(int table) {
        const gv::Node* n = floor()->getChildByTag(10 + table);
        return n && n->imageName() == "RQMoney.png";
    }
    // Waits for the served customer to leave its money, collects it and checks the booking.
    void collect(int table) {
        ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(table); }, 3));
        const int owed = floor()->getTableMoney(table);
        EXPECT_GT(owed, 0);
        const int moneyBefore = floor()->getMoney(), bookedBefore = todaysMoneyOnDisk();
        tap(clothPosition(table));
        EXPECT_EQ(floor()->getMoney() - moneyBefore, owed);
        EXPECT_EQ(todaysMoneyOnDisk() - bookedBefore, owed);
    }
};

TEST_F(FriesServing, FriesAndACoffeeWithMilkReachTheirCustomersAndAreBooked) {
    // Two customers in turn, one dish each: fries, then coffee.
    const Draw anyKind{8, {0, 1, 2, 3, 4, 5, 6, 7}};
    const long seed = floortest::seedFor({anyKind, {14, {kFriesOrder - 1}}, anyKind, {14, {kCoffeeOrder - 1}}});
    ASSERT_GE(seed, 0);
    RQGameViewLayer* f = startShift(0, 0, seed);

    const int friesTable = tableWanting(kFriesOrder);
    ASSERT_GE(friesTable, 0);
    tap(f->getChildByTag(kFriesButton)->getPosition());
    RQGameViewChipsLayer* fries = f->getFriesStation();
    ASSERT_FALSE(fries->getIsRunInBackground());
    ASSERT_EQ(fries->getHighLightType(), RQGameViewChipsLayer::kContainer);  // preselected
    tapIn(fries, fries->getPanPosition(1));
    env.wait(16.3);
    tapIn(fries, fries->getCushionPosition(1));
    ASSERT_EQ(fries->getHighLightType(), RQGameViewChipsLayer::kFirstBox);
    env.wait(0.3);
    tap(clothPosition(friesTable));
    EXPECT_FALSE(fries->getIsBoxFull(1));
    collect(friesTable);
    EXPECT_EQ(f->getSoldCount()[kFriesOrder - 1], 1);

    const int coffeeTable = tableWanting(kCoffeeOrder);
    ASSERT_GE(coffeeTable, 0);
    tap(f->getChildByTag(kDrinkButton)->getPosition());
    RQGameViewDrinkLayer* drinks = f->getDrinkStation();
    ASSERT_EQ(drinks->getHighLightType(), RQGameViewDrinkLayer::kCups);
    tapIn(drinks, drinks->getMachinePosition(RQGameViewDrinkLayer::kCoffeeCup));
    env.wait(7.5);
    // A plain coffee is refused with the milk hint.
    tap(clothPosition(coffeeTable));
    EXPECT_EQ(f->getTableMoney(coffeeTable), 0);
    tapIn(drinks, drinks->getMachinePosition(RQGameViewDrinkLayer::kMilkCup));
    env.wait(3.2);
    ASSERT_TRUE(drinks->getIsReady(RQGameViewDrinkLayer::kMilkCup));
    tap(clothPosition(coffeeTable));
    collect(coffeeTable);
    EXPECT_EQ(f->getSoldCount()[kCoffeeOrder - 1], 1);
    EXPECT_FALSE(drinks->getHasCup(RQGameViewDrinkLayer::kMilkCup));
}

}  // namespace
