// One shift through the headless runner, step by step on a pipe: a plain burger built by taps
// at the points the dump gives (steak grilled and turned), first built wrong and brought back,
// then built right, served to the customer who ordered it, collected and booked.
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

constexpr int kPlainBurger = 1;  // OrderNo
constexpr int kBurgerPrice = 14;


const json& grill(const json& d) { return *Scenario::game(d, "RQGameViewHamburgLayer"); }

TEST(GrillServing, WrongBurgerComesBackThenTheRightOneIsServedCollectedAndBooked) {
    long seed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        seed = play::seedForFirstOrders(seed + 1, {kPlainBurger});
        ASSERT_GE(seed, 0);
        TempDir dir;
        Session s(dir / "data");
        ASSERT_TRUE(startShift(s, seed)) << "the screens before a shift could not be tapped through to the floor";
        s.send("wait 2");
        json d = s.dump();
        const int table = tableWanting(d, kPlainBurger);
        if (table < 0) continue;
        ASSERT_NE(Scenario::game(d, "RQGameViewHamburgLayer"), nullptr);
        EXPECT_EQ(grill(d).at("highLightType"), 1) << "the steak container is preselected";

        // A steak on the upper half of the grill, turned once its first side is done.
        const json* stove = Session::nodeShowing(d, "RQHamburgLayerStove.png");
        ASSERT_NE(stove, nullptr);
        s.send("tap " + std::to_string(stove->at("wx").get<double>()) + " " +
               std::to_string(stove->at("wy").get<double>() + 40) + "\nwait 8.3");
        d = s.dump();
        const json* steak = Session::nodeShowing(d, "RQSteak2.png");
        ASSERT_NE(steak, nullptr);
        const double sx = steak->at("wx"), sy = steak->at("wy");
        s.send("swipe " + std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(sx + 30) + " " +
               std::to_string(sy) + "\nwait 10.3");

        // Wrong first: bottom and top bun on the second saucer, no steak.
        d = s.dump();
        ASSERT_TRUE(s.tapImage(d, "RQHamburgLayerBreadBelow.png"));
        ASSERT_TRUE(s.tapImage(d, "RQHamburgSaucer.png", 1));
        s.send("frames 8");
        ASSERT_TRUE(s.tapImage(d, "RQHamburgLayerBreadUpside.png"));
        ASSERT_TRUE(s.tapImage(d, "RQHamburgSaucer.png", 1));
        s.send("frames 8");
        s.send(Scenario::tapOn(*cloth(d, table)) + "wait 1.2");
        d = s.dump();
        EXPECT_EQ(grill(d).at("hotDogContainer").at("burger"), json::array({16, 13})) << "it came back";
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("tableMoney")[table], 0);
        EXPECT_NE(d["audio"].dump().find("foodBack.mp3"), std::string::npos);

        // Right: bottom bun, the done steak, top bun on the first saucer.
        ASSERT_TRUE(s.tapImage(d, "RQHamburgLayerBreadBelow.png"));
        ASSERT_TRUE(s.tapImage(d, "RQHamburgSaucer.png", 0));
        s.send("frames 8");
        ASSERT_TRUE(s.tapImage(d, "RQSteak5.png"));
        ASSERT_TRUE(s.tapImage(d, "RQHamburgSaucer.png", 0));
        s.send("frames 15");
        ASSERT_TRUE(s.tapImage(d, "RQHamburgLayerBreadUpside.png"));
        ASSERT_TRUE(s.tapImage(d, "RQHamburgSaucer.png", 0));
        s.send("frames 8");
        d = s.dump();
        ASSERT_EQ(grill(d).at("hamburgContainer").at("burger"), json::array({16, 10, 13}));
        s.send(Scenario::tapOn(*cloth(d, table)) + "wait 2");
        d = s.dump();
        EXPECT_EQ(grill(d).at("hamburgContainer").at("ContainerState"), 0);
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("tableMoney")[table], kBurgerPrice);
        s.send(Scenario::tapOn(*cloth(d, table)) + "frames 1");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("money"), kBurgerPrice);
        EXPECT_EQ(d["db"]["gameInfo"].back()[3], kBurgerPrice);
        EXPECT_EQ(d["prefs"]["totalMoney"], 5000 + kBurgerPrice);
        s.send("quit");
        return;
    }
    FAIL() << "no seed brought a customer who wants the plain burger";
}

}  // namespace
