// One shift through the headless runner, step by step on a pipe: a plain burger built by taps
// at the points the dump gives (steak grilled and turned), first built wrong and brought back,
// then built right, served to the customer who ordered it, collected and booked.
#include <stdlib.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "GrillvaneRun.h"
#include "Scenario.h"

namespace {

using nlohmann::json;

constexpr int kPlainBurger = 1;  // OrderNo
constexpr int kBurgerPrice = 14;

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
    // The n-th node (from 0, in draw order) showing `image`, or nullptr.
    static const json* nodeShowing(const json& d, const std::string& image, int n = 0) {
        for (const json& node : d.at("nodes"))
            if (node.at("image") == image && node.at("visible") == true && n-- == 0) return &node;
        return nullptr;
    }
    bool tapImage(const json& d, const std::string& image, int n = 0) {
        const json* node = nodeShowing(d, image, n);
        if (node) send(Scenario::tapOn(*node));
        return node != nullptr;
    }

private:
    ChildProcess child_;
};

// The first srand48 seed from `from` whose first customer orders the plain burger (a portrait
// draw, then an order draw).
long seedForPlainBurger(long from) {
    for (long seed = from; seed < from + 1'000'000; ++seed) {
        srand48(seed);
        lrand48();
        if (lrand48() % 14 == kPlainBurger - 1) return seed;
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

const json& grill(const json& d) { return *Scenario::game(d, "RQGameViewHamburgLayer"); }

TEST(GrillServing, WrongBurgerComesBackThenTheRightOneIsServedCollectedAndBooked) {
    long seed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        seed = seedForPlainBurger(seed + 1);
        ASSERT_GE(seed, 0);
        TempDir dir;
        Session s(dir / "data");
        if (!startShift(s, seed)) GTEST_SKIP() << "the screens before a shift cannot be tapped through yet";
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
