// One shift through the headless runner, step by step on a pipe: fries and a coffee with milk
// made by taps at the points the dump gives, served to the customers who ordered them,
// collected and booked.
#include <stdlib.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Session.h"

namespace {

using nlohmann::json;
using play::cloth;
using play::Session;
using play::startShift;
using play::tableWanting;

// Plays a shift for two customers, fries first and then coffee, reading a fresh dump after each
// step to find the next thing to tap. Each dish goes the same way: open its station, prepare it,
// tap the table's cloth to serve, then tap the cloth again to collect. The coffee steps build on
// the fries money, so the final totals cover both. An attempt whose customers do not order as
// planned is dropped for the next seed.
constexpr int kCoffee = 7, kFries = 8;  // OrderNo


TEST(FriesServing, FriesAndACoffeeWithMilkAreMadeServedCollectedAndBooked) {
    // The portrait draw may be taken again when a kind is in use, so a few seeds are tried.
    long seed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Resumes just past the last seed tried. An order draw modulo 14 must give 7 for fries (8
        // - 1), then 6 for coffee (7 - 1).
        seed = play::seedForFirstOrders(seed + 1, {kFries, kCoffee});
        ASSERT_GE(seed, 0);
        // A new folder for each attempt keeps an abandoned shift out of the books. The session is
        // declared after it, so the program has quit before the folder object is destroyed.
        TempDir dir;
        Session s(dir / "data");
        ASSERT_TRUE(startShift(s, seed)) << "the screens before a shift could not be tapped through to the floor";
        s.send("wait 3");
        json d = s.dump();
        const int friesTable = tableWanting(d, kFries);
        if (friesTable < 0) continue;

        ASSERT_TRUE(s.tapImage(d, "RQGameViewMenuChips.png"));
        s.send("frames 1");
        d = s.dump();
        const json* fries = Scenario::game(d, "RQGameViewChipsLayer");
        ASSERT_NE(fries, nullptr);
        EXPECT_EQ(fries->at("highLightType"), 1) << "the container is preselected";
        ASSERT_TRUE(s.tapImage(d, "RQChipsLayerPan1.png"));
        s.send("wait 16.3");
        // Needs a dump taken after the wait, because a tap uses the position recorded in the dump
        // it is given.
        ASSERT_TRUE(s.tapImage(s.dump(), "RQChipsLayerCushion.png"));
        s.send("wait 0.3");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewChipsLayer")->at("highLightType"), 6);
        s.send(Scenario::tapOn(*cloth(d, friesTable)) + "wait 2");
        d = s.dump();
        // The price is read from the table, not fixed here; the later checks compare against this
        // amount.
        const int friesMoney = Scenario::game(d, "RQGameViewLayer")->at("tableMoney")[friesTable];
        EXPECT_GT(friesMoney, 0);
        s.send(Scenario::tapOn(*cloth(d, friesTable)) + "wait 3");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("money"), friesMoney);
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("soldCount")[kFries - 1], 1);

        // The coffee order is looked up only after the fries are paid for; without one the whole
        // attempt starts over.
        const int coffeeTable = tableWanting(d, kCoffee);
        if (coffeeTable < 0) continue;
        ASSERT_TRUE(s.tapImage(d, "RQGameViewMenuDrink.png"));
        s.send("frames 1");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewDrinkLayer")->at("highLightType"), 4) << "the cups are preselected";
        ASSERT_TRUE(s.tapImage(d, "RQCoffeeContainer.png"));
        s.send("wait 7.5");
        ASSERT_TRUE(s.tapImage(s.dump(), "RQMilkContainer.png"));
        s.send("wait 3.2");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewDrinkLayer")->at("isCoffeeWithMilkReady"), true);
        s.send(Scenario::tapOn(*cloth(d, coffeeTable)) + "wait 2");
        d = s.dump();
        const int coffeeMoney = Scenario::game(d, "RQGameViewLayer")->at("tableMoney")[coffeeTable];
        EXPECT_GT(coffeeMoney, 0);
        s.send(Scenario::tapOn(*cloth(d, coffeeTable)) + "frames 1");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("money"), friesMoney + coffeeMoney);
        EXPECT_EQ(d["db"]["gameInfo"].back()[3], friesMoney + coffeeMoney);
        // 5000 is the cash a new data folder starts with.
        EXPECT_EQ(d["prefs"]["totalMoney"], 5000 + friesMoney + coffeeMoney);
        return;
    }
    // Reached only when all five attempts were dropped.
    FAIL() << "no seed brought a fries customer and then a coffee customer";
}

}  // namespace
