// How a customer draws its order from lrand48.
#include "FloorFixture.h"

using floortest::Draw;
using floortest::FloorTest;

namespace {

using floortest::kNoBurger;
using floortest::kNoDrink;

// One forced order: the draws to bring about, the cap to order under, and the dishes and number of
// draws that must result.
struct OrderCase {
    const char* name;
    int cap;
    // Each entry gives the range of one draw and the results accepted from it. With a cap of 1 a
    // single draw out of 14 picks the dish, so result 13 gives OrderNo 14.
    std::vector<Draw> draws;
    std::vector<int> order;  // expected OrderNos
    int drawsUsed;
};

// Ranks a dish by its family's place in an order, which is not the order of the numbers: {12, 8,
// 9} ranks 2, 3, 4. Hot dogs are tested before fries so that only 9 to 11 fall through to dessert.
// An empty slot's 0 would rank as a burger, so pass only taken slots.
int familyOf(int orderNo) {
    if (orderNo <= 4) return 0;   // burger
    if (orderNo <= 7) return 1;   // drink
    if (orderNo >= 12) return 2;  // hot dog
    if (orderNo == 8) return 3;   // fries
    return 4;                     // dessert
}

class CustomerOrderTest : public FloorTest {
protected:
    void SetUp() override {
        FloorTest::SetUp();
        startShift();
    }
    // A customer with the floor's seat, so the floor receives the order.
    RQCustomer* orderWith(int cap, long seed) {
        RQCustomer* c = RQCustomer::create();
        c->setMaxFoodCount(cap);
        c->setFloorSeat(floor()->customerSeat());
        // Seeded right before the order, so that the order's first draw is the seed's first,
        // whatever ran earlier.
        floortest::seedDraws(seed);
        c->takeOrder();
        return c;
    }
};

TEST_F(CustomerOrderTest, ForcedDrawsGiveTheOrder) {
    // In the longer cases the draws go burger, drink, hot dog, fries, dessert, and stop once the
    // cap is full. When the first four all miss, the dessert draw is out of 3 and cannot miss:
    // result 2 gives 11.
    const std::vector<OrderCase> cases = {
        {"cap 1 first dish", 1, {{14, {0}}}, {1}, 1},
        {"cap 1 last dish", 1, {{14, {13}}}, {14}, 1},
        {"cap 1 fries", 1, {{14, {7}}}, {8}, 1},
        {"nothing drawn falls back to a dessert", 3,
         {{8, kNoBurger}, {6, kNoDrink}, {4, {0}}, {2, {0}}, {3, {2}}}, {11}, 5},
        {"cap 2 full after burger and drink", 2, {{8, {2}}, {6, {3}}}, {2, 7}, 2},
        {"cap 3 full after the hot dog", 3, {{8, {4}}, {6, {1}}, {4, {3}}}, {4, 5, 14}, 3},
        {"drink, fries, dessert", 3, {{8, kNoBurger}, {6, {2}}, {4, {0}}, {2, {1}}, {4, {3}}}, {6, 8, 11}, 5},
        {"burger alone, dessert draw misses", 3, {{8, {1}}, {6, kNoDrink}, {4, {0}}, {2, {0}}, {4, {0}}}, {1}, 5},
        {"hot dog, fries, dessert", 3, {{8, {5}}, {6, {4}}, {4, {1}}, {2, {1}}, {4, {1}}}, {12, 8, 9}, 5},
        {"cap 2 full after hot dog and fries", 2, {{8, kNoBurger}, {6, kNoDrink}, {4, {2}}, {2, {1}}}, {13, 8}, 4},
    };
    for (const OrderCase& oc : cases) {
        SCOPED_TRACE(oc.name);
        const long seed = floortest::seedFor(oc.draws);
        ASSERT_GT(seed, 0);
        RQCustomer* c = orderWith(oc.cap, seed);
        // Taken before anything else can draw: this value shows how many draws the order used.
        const long next = lrand48();

        ASSERT_EQ(c->getOrderCount(), static_cast<int>(oc.order.size()));
        EXPECT_EQ(c->getFoodCount(), c->getOrderCount());
        // All three slots are checked, since those past the order's end must read 0 both in the
        // customer and on the floor.
        for (int i = 0; i < 3; ++i) {
            const int want = i < static_cast<int>(oc.order.size()) ? oc.order[i] : 0;
            EXPECT_EQ(c->getOrder(i), want) << "slot " << i;
            EXPECT_EQ(floor()->getTableOrder(0)[i], want) << "floor slot " << i;
        }
        EXPECT_EQ(next, floortest::drawAfter(seed, oc.drawsUsed)) << "draws taken";
    }
}

TEST_F(CustomerOrderTest, EveryOrderKeepsFamilyOrderAndCap) {
    // Fifteen entries let OrderNos 1 to 14 index directly; entry 0 stays unused.
    std::vector<bool> seenAtCapOne(15, false);
    for (long seed = 1; seed <= 1500; ++seed) {
        for (int cap = 1; cap <= 3; ++cap) {
            RQCustomer* c = orderWith(cap, seed);
            const int n = c->getOrderCount();
            ASSERT_GE(n, 1);
            ASSERT_LE(n, cap);
            // Strictly rising ranks also rule out two dishes of one family.
            for (int i = 1; i < n; ++i)
                ASSERT_LT(familyOf(c->getOrder(i - 1)), familyOf(c->getOrder(i))) << "seed " << seed << " cap " << cap;
            for (int i = n; i < 3; ++i) ASSERT_EQ(c->getOrder(i), 0);
            if (cap == 1) seenAtCapOne[c->getOrder(0)] = true;
        }
    }
    for (int orderNo = 1; orderNo <= 14; ++orderNo) EXPECT_TRUE(seenAtCapOne[orderNo]) << orderNo;
}

// The answers count within the family, with 0 for none: OrderNo 7 is drink 3 and 13 is hot dog 2.
TEST_F(CustomerOrderTest, FamilyQuestionsAnswerFromTheWantedDishes) {
    // burger 3, coffee, hot dog 2 (cap 3), then a customer with juice, fries and dessert 2
    const long first = floortest::seedFor({{8, {3}}, {6, {3}}, {4, {2}}});
    RQCustomer* a = orderWith(3, first);
    EXPECT_EQ(a->getHamburgOrderNo(), 3);
    EXPECT_EQ(a->getDrinkOrderNo(), 3);
    EXPECT_EQ(a->getHotDogOrderNo(), 2);
    EXPECT_EQ(a->getChipsOrderNo(), 0);
    EXPECT_EQ(a->getDessertOrderNo(), 0);

    const long second = floortest::seedFor({{8, kNoBurger}, {6, {2}}, {4, {0}}, {2, {1}}, {4, {2}}});
    RQCustomer* b = orderWith(3, second);
    EXPECT_EQ(b->getHamburgOrderNo(), 0);
    EXPECT_EQ(b->getDrinkOrderNo(), 2);
    EXPECT_EQ(b->getChipsOrderNo(), 1);
    EXPECT_EQ(b->getDessertOrderNo(), 2);
    EXPECT_EQ(b->getHotDogOrderNo(), 0);

    // Arrivals strike the dish of their family; one nobody wants changes nothing.
    b->removeHotDogOrder();
    // The order is still {6, 8, 10}. Striking the fries then closes the gap, so 10 moves up to
    // slot 1 and slot 2 reads 0.
    EXPECT_EQ(b->getOrderCount(), 3);
    b->removeChipsOrder();
    EXPECT_EQ(b->getOrderCount(), 2);
    EXPECT_EQ(b->getOrder(0), 6);
    EXPECT_EQ(b->getOrder(1), 10);
    EXPECT_EQ(b->getOrder(2), 0);
    EXPECT_EQ(b->getChipsOrderNo(), 0);
}

// The family a landed dish is struck by, at both ends of every OrderNo range.
TEST(CustomerFamilyTest, EveryOrderNoBelongsToTheFamilyOfItsRange) {
    const std::pair<int, std::optional<DishFamily>> cases[] = {
        {0, std::nullopt},         {1, DishFamily::kBurger},   {4, DishFamily::kBurger},
        {5, DishFamily::kDrink},   {7, DishFamily::kDrink},    {8, DishFamily::kFries},
        {9, DishFamily::kDessert}, {11, DishFamily::kDessert}, {12, DishFamily::kHotDog},
        {14, DishFamily::kHotDog}, {15, std::nullopt},         {-1, std::nullopt},
    };
    for (const auto& [orderNo, family] : cases) EXPECT_EQ(RQCustomer::familyOf(orderNo), family) << orderNo;
}

}  // namespace
