// One shift reached through the screens as a player reaches it: a customer served a dessert
// from the drink station, the money collected, and the books raised by exactly its price.
#include <stdlib.h>

#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;
using play::cloth;
using play::sceneOf;

constexpr int kFirstDessert = 9, kLastDessert = 11;  // OrderNo
constexpr int kDessertPrice = 10;
const char* const kDessertPictures[] = {"RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png",
                                        "RQHamburgLayerDessert3.png"};

// The first srand48 seed from `from` whose first customer (a portrait draw, then an order
// draw) wants a dessert.
long seedForDessert(long from) {
    for (long seed = from; seed < from + 1'000'000; ++seed) {
        srand48(seed);
        lrand48();
        const long dish = lrand48() % 14 + 1;
        if (dish >= kFirstDessert && dish <= kLastDessert) return seed;
    }
    return -1;
}

// The table whose order holds a dessert, and which dessert (1..3); {-1, 0} when none.
std::pair<int, int> dessertTable(const json& d) {
    const json* floor = Scenario::game(d, "RQGameViewLayer");
    if (!floor) return {-1, 0};
    for (int t = 0; t < 4; ++t)
        for (const json& o : floor->at("tableOrders")[t])
            if (o.is_number() && o >= kFirstDessert && o <= kLastDessert) return {t, o.get<int>() - kFirstDessert + 1};
    return {-1, 0};
}

TEST(FloorShift, DessertServedAndCollectedRaisesTheBooksByItsPrice) {
    long seed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {  // a portrait draw may be taken again
        seed = seedForDessert(seed + 1);
        ASSERT_GE(seed, 0);
        TempDir dir;
        Session s(dir / "data");
        s.send("date 2026-03-10 12:00:00\nlaunch");
        json d = s.dump();
        if (sceneOf(d) == "HelloWorld") {
            s.send("tap 400 240\nwait 1.5");
            d = s.dump();
        }
        ASSERT_TRUE(s.tap(d, "RQOpeningViewMenuStart.png")) << s.err();
        ASSERT_TRUE(s.tap(s.dump(), "Continuous Mode"));
        d = s.dump();
        s.send("seed " + std::to_string(seed));
        ASSERT_TRUE(s.tap(d, "Easy"));
        s.send("wait 3");
        d = s.dump();
        ASSERT_EQ(sceneOf(d), "RQGameViewLayer");
        const auto [table, dessert] = dessertTable(d);
        if (table < 0) continue;
        const int ledgerBefore = d["db"]["gameInfo"].back()[3];
        const int cashBefore = d["prefs"]["totalMoney"];

        ASSERT_TRUE(s.tap(d, "RQGameViewMenuDrink.png"));
        d = s.dump();
        // The station's own dessert, not the one drawn in the customer's order bubble.
        ASSERT_TRUE(s.tap(d, kDessertPictures[dessert - 1], "frames 1", "RQGameViewDrinkLayer"));
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewDrinkLayer")->at("highLightType"), dessert) << "the dessert is selected";
        ASSERT_NE(cloth(d, table), nullptr);
        s.send(Scenario::tapOn(*cloth(d, table)) + "wait 2");
        d = s.dump();
        const json* floor = Scenario::game(d, "RQGameViewLayer");
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->at("tableMoney")[table], kDessertPrice);
        EXPECT_EQ(d["db"]["gameInfo"].back()[3], ledgerBefore) << "nothing is booked before the money is taken";

        s.send(Scenario::tapOn(*cloth(d, table)) + "frames 1");
        d = s.dump();
        floor = Scenario::game(d, "RQGameViewLayer");
        EXPECT_EQ(floor->at("money"), kDessertPrice);
        EXPECT_EQ(floor->at("soldCount")[kFirstDessert - 1 + dessert - 1], 1);
        EXPECT_EQ(d["db"]["gameInfo"].back()[3], ledgerBefore + kDessertPrice);
        EXPECT_EQ(d["prefs"]["totalMoney"], cashBefore + kDessertPrice);
        return;
    }
    FAIL() << "no seed brought a customer who wants a dessert";
}

}  // namespace
