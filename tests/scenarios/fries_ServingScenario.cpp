// One shift through the headless runner, step by step on a pipe: fries and a coffee with milk
// made by taps at the points the dump gives, served to the customers who ordered them,
// collected and booked.
#include <stdlib.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "GrillvaneRun.h"
#include "Scenario.h"

namespace {

using nlohmann::json;

constexpr int kCoffee = 7, kFries = 8;  // OrderNo

// A running program fed one command at a time.
class Session {
public:
    explicit Session(const std::string& dataDir)
        : child_({GrillvaneRun::program(), "--headless", "--data-dir", dataDir, "--res-dir", GV_RES_DIR}) {}
    ~Session() { child_.wait(); }
    void send(const std::string& commands) { child_.write(commands + "\n"); }
    json dump() {
        send("dump");
        std::optional<std::string> line = child_.readLine();
        return line ? json::parse(*line, nullptr, false) : json();
    }
    // Taps the first node showing `image` (or with this text); false when there is none.
    bool tapImage(const json& d, const std::string& image) {
        for (const json& n : d.at("nodes"))
            if (n.at("image") == image || n.at("text") == image) {
                send(Scenario::tapOn(n));
                return true;
            }
        return false;
    }
    const std::string& err() const { return child_.err(); }

private:
    ChildProcess child_;
};

// The first srand48 seed whose draws give a first customer who wants fries and a second who
// wants coffee (a portrait draw, then an order draw, for each).
long seedForFriesThenCoffee(long from) {
    for (long seed = from; seed < from + 1'000'000; ++seed) {
        srand48(seed);
        lrand48();
        if (lrand48() % 14 != kFries - 1) continue;
        lrand48();
        if (lrand48() % 14 == kCoffee - 1) return seed;
    }
    return -1;
}

int tableWanting(const json& d, int orderNo) {
    const json* floor = Scenario::game(d, "RQGameViewLayer");
    if (!floor) return -1;
    const json& orders = floor->at("tableOrders");
    for (int t = 0; t < 4; ++t)
        for (const json& o : orders[t])
            if (o == orderNo) return t;
    return -1;
}

const json* cloth(const json& d, int table) {
    const json* floor = Scenario::node(d, "RQGameViewLayer");
    for (const json& n : d.at("nodes"))
        if (floor && n.at("parent") == floor->at("id") && n.at("tag") == 6 + table) return &n;
    return nullptr;
}

// Opening view, mode and difficulty as a player taps them; the seed is set just before the
// shift starts. False when some screen cannot be passed yet.
bool startShift(Session& s, long seed) {
    s.send("date 2026-03-10\nlaunch");
    json d = s.dump();
    if (d.value("scene", "") == "HelloWorld") {
        s.send("tap 400 240\nwait 1.5");
        d = s.dump();
    }
    if (!s.tapImage(d, "RQOpeningViewMenuStart.png")) return false;
    s.send("frames 2");
    for (int screen = 0; screen < 2; ++screen) {
        d = s.dump();
        const json* first = nullptr;  // the first text item: continuous mode, then easy
        for (const json& n : d.at("nodes"))
            if (n.at("tag") == 0 && n.at("text").is_string()) {
                first = &n;
                break;
            }
        if (!first) return false;
        if (screen == 1) s.send("seed " + std::to_string(seed));
        s.send(Scenario::tapOn(*first) + "frames 2");
    }
    return s.dump().value("scene", "") == "RQGameViewLayer";
}

TEST(FriesServing, FriesAndACoffeeWithMilkAreMadeServedCollectedAndBooked) {
    // The portrait draw may be taken again when a kind is in use, so a few seeds are tried.
    long seed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        seed = seedForFriesThenCoffee(seed + 1);
        ASSERT_GE(seed, 0);
        TempDir dir;
        Session s(dir / "data");
        if (!startShift(s, seed)) GTEST_SKIP() << "the screens before a shift cannot be tapped through yet";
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
        ASSERT_TRUE(s.tapImage(s.dump(), "RQChipsLayerCushion.png"));
        s.send("wait 0.3");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewChipsLayer")->at("highLightType"), 6);
        s.send(Scenario::tapOn(*cloth(d, friesTable)) + "wait 2");
        d = s.dump();
        const int friesMoney = Scenario::game(d, "RQGameViewLayer")->at("tableMoney")[friesTable];
        EXPECT_GT(friesMoney, 0);
        s.send(Scenario::tapOn(*cloth(d, friesTable)) + "wait 3");
        d = s.dump();
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("money"), friesMoney);
        EXPECT_EQ(Scenario::game(d, "RQGameViewLayer")->at("soldCount")[kFries - 1], 1);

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
        EXPECT_EQ(d["prefs"]["totalMoney"], 5000 + friesMoney + coffeeMoney);
        return;
    }
    FAIL() << "no seed brought a fries customer and then a coffee customer";
}

}  // namespace
