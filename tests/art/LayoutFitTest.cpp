// The pictures' sizes against the game's fixed numbers, on a real shift: the tutorial's finger
// and arrow land on what they name in the stations the game lays out from those sizes, the
// tables' tap areas leave the settings corner and the kitchen alone, and seated customers stand
// inside their tables' tap areas; every order a customer can show lies inside its bubble.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Pixels.h"
#include "TestEnv.h"
#include "app/GameScreens.h"
#include "data/DBHandler.h"
#include "data/PreferenceKeys.h"
#include "data/Ledger.h"
#include "floor/RQCustomer.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "stations/ClearCues.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace {

// The corner that opens the pause menu, whatever the settings picture's size.
const gv::Rect kSettingsCorner{700, 380, 100, 100};

gv::Size sizeOf(const std::string& picture) {
    gv::Sprite* s = gv::Sprite::create(picture);
    EXPECT_NE(s, nullptr) << picture;
    return s ? s->getContentSize() : gv::Size{};
}

// Overlap with some area; boxes that only share an edge do not overlap.
bool overlaps(const gv::Rect& a, const gv::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool inside(const gv::Rect& inner, const gv::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

std::string describe(const gv::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ")-(" + std::to_string(r.maxX()) + ", " +
           std::to_string(r.maxY()) + ")";
}

// One thing a station hit-tests: the `occurrence`-th child showing `picture`. The steak grill is
// two things, since a tap below its centre serves the lower place and any other the upper one.
struct Thing {
    const char* name;
    const char* picture;
    int occurrence = 0;
    enum Part { Whole, LowerHalf, UpperHalf } part = Whole;
};

// The things each station tests on a tap, in the order it tests them.
const std::vector<Thing> kGrillOrder = {
    {"first assembly saucer", "RQHamburgSaucer.png", 0},
    {"second assembly saucer", "RQHamburgSaucer.png", 1},
    {"steak container", "RQHamburgLayerSteakContainer.png"},
    {"sausage container", "RQHamburgLayerSausageContainer.png"},
    {"sausage grill", "RQHamburgLayerStove 2.png"},
    {"steak grill, lower half", "RQHamburgLayerStove.png", 0, Thing::LowerHalf},
    {"steak grill, upper half", "RQHamburgLayerStove.png", 0, Thing::UpperHalf},
    {"bread top", "RQHamburgLayerBreadUpside.png"},
    {"cheese", "RQHamburgLayerCheese.png"},
    {"lettuce", "RQHamburgLayerLettuce.png"},
    {"bread bottom", "RQHamburgLayerBreadBelow.png"},
    {"hot-dog bun", "RQHotDogBread.png"},
    {"tomato", "RQTomato.png"},
    {"salad container", "RQSaladContainer.png"},
};
const std::vector<Thing> kFriesOrder = {
    {"fries container", "RQChipsContainer.png"},
    {"first pan", "RQChipsLayerPan1.png"},
    {"second pan", "RQChipsLayerPan2.png"},
    {"first box", "RQChipsLayerCushion.png", 0},  // a box's tap area is its cushion
    {"second box", "RQChipsLayerCushion.png", 1},
};
const std::vector<Thing> kDrinkOrder = {
    {"dessert 1", "RQHamburgLayerDessert1.png"},
    {"dessert 2", "RQHamburgLayerDessert2.png"},
    {"dessert 3", "RQHamburgLayerDessert3.png"},
    {"cups", "RQCups.png"},
    {"juice machine", "RQJuiceContainer.png"},
    {"soda machine", "RQSodaContainer.png"},
    {"coffee machine", "RQCoffeeContainer.png"},
    {"milk machine", "RQMilkContainer.png"},
};

// The box of a thing in station coordinates; empty when the station has no such child.
gv::Rect boxOf(const gv::Node* station, const Thing& thing) {
    int seen = 0;
    for (const gv::Node* child : station->getChildren()) {
        if (child->imageName() != thing.picture || seen++ != thing.occurrence) continue;
        gv::Rect box = child->boundingBox();
        const float half = box.size.height / 2;
        if (thing.part == Thing::LowerHalf) box.size.height = half;
        if (thing.part == Thing::UpperHalf) box = {box.minX(), box.minY() + half, box.size.width, half};
        return box;
    }
    return {};
}

// What a tap at `point` reaches first, as the station tests it; "nothing" when nothing.
std::string firstHit(const gv::Node* station, const std::vector<Thing>& order, gv::Vec2 point) {
    for (const Thing& thing : order) {
        const gv::Rect box = boxOf(station, thing);
        if (box.size.width <= 0) continue;
        if (thing.part == Thing::LowerHalf ? box.minX() <= point.x && point.x <= box.maxX() && box.minY() <= point.y &&
                                                 point.y < box.maxY()
                                           : box.containsPoint(point))
            return thing.name;
    }
    return "nothing";
}

class LayoutFit : public ::testing::Test {
protected:
    void SetUp() override {
        ledger.open();  // as launch does, on this test's data folder
        screens.install();
        RQGameViewLayer::setMode(0);
        RQGameViewLayer::setType(2);  // hard: several customers come at once
        env.run(RQGameView::scene());
        floor = dynamic_cast<RQGameViewLayer*>(env.scene()->getChildren().front());
        ASSERT_NE(floor, nullptr);
    }
    gvtest::TestEnv env;
    Ledger ledger;
    GameScreens screens;  // the pause menu, as the game has it
    RQGameViewLayer* floor = nullptr;
};

// Every point the tutorial's finger taps and every point its arrow shows, computed from the
// pictures' sizes as the tutorial computes it, must reach the thing it names in the game's own
// stations: a player copying the finger does what the tutorial shows.
TEST_F(LayoutFit, TutorialPointsLandOnWhatTheyName) {
    const gv::Size win = gv::Director::instance().getWinSize();
    const float W = win.width;
    const gv::Size saucer = sizeOf("RQHamburgLayerSaucer.png");
    const auto shelf = [&](int row, int column) {
        return gv::Vec2{W - saucer.width / 2 - 10 * row - column * (saucer.width + 10),
                        saucer.height / 2 + row * (saucer.height + 4)};
    };
    const auto raised = [&](gv::Vec2 p) { return gv::Vec2{p.x, p.y + saucer.height / 2}; };
    const float hA = sizeOf("RQHamburgSaucer.png").height;
    const float hC = sizeOf("RQHamburgLayerSteakContainer.png").height;
    const float hS = sizeOf("RQHamburgLayerStove.png").height;
    const float hU = sizeOf("RQCups.png").height;
    const float hK = sizeOf("RQCoffeeContainer.png").height;
    const gv::Size milk = sizeOf("RQMilkContainer.png");
    const float hF = sizeOf("RQChipsContainer.png").height;
    const float hP = sizeOf("RQChipsLayerPan2.png").height;
    const float hB = sizeOf("RQChipsLayerBox.png").height;
    const gv::Vec2 D{530, 51.5f};

    const gv::Node* grill = floor->getGrillStation();
    const gv::Node* fries = floor->getFriesStation();
    const gv::Node* drink = floor->getDrinkStation();
    ASSERT_TRUE(grill && fries && drink);
    const struct {
        const char* step;
        bool arrow;  // an arrow point: its tip, half the arrow's height below, must hit
        gv::Vec2 point;
        const gv::Node* station;
        const std::vector<Thing>* order;
        const char* expected;
    } cases[] = {
        {"start", false, shelf(1, 0), grill, &kGrillOrder, "bread bottom"},
        {"start", true, raised(shelf(1, 0)), grill, &kGrillOrder, "bread bottom"},
        {"pressSteakContainer", false, {143, 100}, grill, &kGrillOrder, "steak container"},
        {"pressSteakContainer", true, {143, hC / 2 + 50}, grill, &kGrillOrder, "steak container"},
        {"pressStove", false, {265, hS / 4 + 110}, grill, &kGrillOrder, "steak grill, upper half"},
        {"pressStove", true, {265, hS / 2 + 110}, grill, &kGrillOrder, "steak grill, upper half"},
        {"moveSteakToHamburgContainer", false, D, grill, &kGrillOrder, "first assembly saucer"},
        {"moveSteakToHamburgContainer", true, {530, hA / 2 + 51.5f}, grill, &kGrillOrder, "first assembly saucer"},
        {"pressLettuce", false, shelf(1, 1), grill, &kGrillOrder, "lettuce"},
        {"pressLettuce", true, raised(shelf(1, 1)), grill, &kGrillOrder, "lettuce"},
        {"pressBreadUpside", false, shelf(2, 1), grill, &kGrillOrder, "bread top"},
        {"pressBreadUpside", true, raised(shelf(2, 1)), grill, &kGrillOrder, "bread top"},
        {"pressDrinkCups", false, {562, 101.5f}, drink, &kDrinkOrder, "cups"},
        {"pressDrinkCups", true, {562, hU / 2 + 101.5f}, drink, &kDrinkOrder, "cups"},
        {"pressCoffee", false, {W / 2 - 100, hK / 2}, drink, &kDrinkOrder, "coffee machine"},
        {"pressCoffee", true, {W / 2 - 100, hK}, drink, &kDrinkOrder, "coffee machine"},
        {"pressMilkContainer", false, {W / 2 + milk.width - 100, milk.height / 2}, drink, &kDrinkOrder, "milk machine"},
        {"pressMilkContainer", true, {W / 2 + milk.width - 100, milk.height}, drink, &kDrinkOrder, "milk machine"},
        {"pressChipsContainer", false, {659, 102}, fries, &kFriesOrder, "fries container"},
        {"pressChipsContainer", true, {659, hF / 2 + 102}, fries, &kFriesOrder, "fries container"},
        {"pressPan", false, {499, 102}, fries, &kFriesOrder, "second pan"},
        {"pressPan", true, {499, hP / 2 + 102}, fries, &kFriesOrder, "second pan"},
        {"pressBox", false, {183, 160}, fries, &kFriesOrder, "first box"},
        {"pressBox", true, {183, hB / 2 + 160}, fries, &kFriesOrder, "first box"},
        {"pressHotDogBread", false, shelf(0, 1), grill, &kGrillOrder, "hot-dog bun"},
        {"pressHotDogBread", true, raised(shelf(0, 1)), grill, &kGrillOrder, "hot-dog bun"},
        {"pressHotDogSausage", false, {143, 160.5f}, grill, &kGrillOrder, "sausage container"},
        {"pressHotDogSausage", true, {143, 210.5f}, grill, &kGrillOrder, "sausage container"},
        {"pressHotDogStove", false, {395, 104.5f}, grill, &kGrillOrder, "sausage grill"},
        {"pressHotDogStove", true, {395, 156.5f}, grill, &kGrillOrder, "sausage grill"},
        {"pressHotDogTomato", false, shelf(0, 0), grill, &kGrillOrder, "tomato"},
        {"pressHotDogTomato", true, raised(shelf(0, 0)), grill, &kGrillOrder, "tomato"},
        {"pressHotDogSalad", false, {112, 270}, grill, &kGrillOrder, "salad container"},
        {"pressHotDogSalad", true, {112, 327}, grill, &kGrillOrder, "salad container"},
    };
    const float arrowTip = sizeOf("RQArrow.png").height / 2;
    for (const auto& c : cases) {
        const gv::Vec2 p = c.arrow ? gv::Vec2{c.point.x, c.point.y - arrowTip} : c.point;
        EXPECT_EQ(firstHit(c.station, *c.order, p), c.expected)
            << c.step << (c.arrow ? " arrow tip" : " finger") << " at (" << p.x << ", " << p.y << ")";
    }

    // The tutorial builds its dishes at D and draws its sausages at x 395, y 44.5 .. 164.5:
    // where the game's first saucer and sausage grill hold theirs.
    const gv::Vec2 firstSaucer = boxOf(grill, kGrillOrder[0]).origin;
    const gv::Rect sausageGrill = boxOf(grill, kGrillOrder[4]);
    EXPECT_FLOAT_EQ(firstSaucer.x + sizeOf("RQHamburgSaucer.png").width / 2, D.x);
    EXPECT_FLOAT_EQ(firstSaucer.y + hA / 2, D.y);
    EXPECT_FLOAT_EQ(sausageGrill.midX(), 395);
    EXPECT_FLOAT_EQ(sausageGrill.midY(), 104.5f);
}

// Some things stand partly over others (the cup shelf over the milk machine, the pans side by
// side); the middle of each must still reach it, not something tested before it.
TEST_F(LayoutFit, TheMiddleOfEveryStationThingReachesIt) {
    const struct {
        const gv::Node* station;
        const std::vector<Thing>* order;
    } stations[] = {{floor->getGrillStation(), &kGrillOrder},
                    {floor->getFriesStation(), &kFriesOrder},
                    {floor->getDrinkStation(), &kDrinkOrder}};
    for (const auto& s : stations) {
        ASSERT_NE(s.station, nullptr);
        for (const Thing& thing : *s.order) {
            const gv::Rect box = boxOf(s.station, thing);
            ASSERT_GT(box.size.width, 0) << s.station->className() << " has no " << thing.name;
            EXPECT_EQ(firstHit(s.station, *s.order, {box.midX(), box.midY()}), thing.name)
                << s.station->className() << " " << describe(box);
        }
    }
}

// The finger serves at (235, 230) and (405, 230): the third and second tables from the right,
// both in the game (tables are hit-tested before anything else on the floor) and on the
// tutorial's still floor, whose cloths stand 15 lower. No station thing lies there either, since
// the station shown gets the same tap.
TEST_F(LayoutFit, TutorialTableTapsServeTheRightTables) {
    const gv::Size win = gv::Director::instance().getWinSize();
    const float B = sizeOf("RQGameViewBkBelow.png").height;
    const gv::Size cloth = sizeOf("RQGameViewTableCloth.png");
    const float arrowTip = sizeOf("RQArrow.png").height / 2;
    const struct {
        gv::Vec2 finger, arrow;
        int table;
    } cases[] = {{{235, 230}, {235, 251}, 3}, {{405, 230}, {405, 251}, 2}};
    for (const auto& c : cases) {
        for (const gv::Vec2 p : {c.finger, gv::Vec2{c.arrow.x, c.arrow.y - arrowTip}}) {
            int hit = -1;
            for (int t = 0; t < RQGameViewLayer::kTableCount && hit < 0; ++t)
                if (floor->tableHitArea(t).containsPoint(p)) hit = t;
            EXPECT_EQ(hit, c.table) << "game floor, point (" << p.x << ", " << p.y << ")";

            const int i = c.table;
            const gv::Rect stillCloth{win.width - (cloth.width / 2 + i * cloth.width + 60 * i) - cloth.width / 2,
                                      B + 5, cloth.width, cloth.height};
            EXPECT_TRUE(stillCloth.containsPoint(p))
                << "tutorial cloth " << describe(stillCloth) << ", point (" << p.x << ", " << p.y << ")";

            EXPECT_EQ(firstHit(floor->getGrillStation(), kGrillOrder, p), "nothing");
            EXPECT_EQ(firstHit(floor->getFriesStation(), kFriesOrder, p), "nothing");
            EXPECT_EQ(firstHit(floor->getDrinkStation(), kDrinkOrder, p), "nothing");
        }
    }
}

TEST_F(LayoutFit, TableTapAreasLeaveTheSettingsCornerFree) {
    for (int t = 0; t < RQGameViewLayer::kTableCount; ++t)
        EXPECT_FALSE(overlaps(floor->tableHitArea(t), kSettingsCorner))
            << "table " << t << " " << describe(floor->tableHitArea(t));

    // Just inside the corner's bottom edge, over the rightmost table: the pause menu opens.
    env.tap(790, 381);
    bool menuShown = false;
    for (const gv::Node* n : floor->getChildren()) menuShown |= std::string(n->className()) == "RQGameMenu";
    EXPECT_TRUE(menuShown);
}

// A tap on a station thing must not also serve a table (tables are tested first), so every
// picture a station lays out stays below the tables' tap areas.
TEST_F(LayoutFit, StationPicturesStayBelowTheTables) {
    const gv::Node* stations[] = {floor->getGrillStation(), floor->getFriesStation(), floor->getDrinkStation()};
    for (const gv::Node* station : stations) {
        ASSERT_NE(station, nullptr);
        for (const gv::Node* child : station->getChildren()) {
            if (child->imageName().empty()) continue;
            for (int t = 0; t < RQGameViewLayer::kTableCount; ++t)
                EXPECT_FALSE(overlaps(child->boundingBox(), floor->tableHitArea(t)))
                    << station->className() << ": " << child->imageName() << " " << describe(child->boundingBox())
                    << " reaches into table " << t << " " << describe(floor->tableHitArea(t));
        }
    }
}

// A tap anywhere on a seated customer serves that customer's table.
TEST_F(LayoutFit, SeatedCustomersStandInsideTheirTablesTapArea) {
    env.wait(6);  // customers walk in one after another, 0.8 s each
    int seated = 0;
    for (int t = 0; t < RQGameViewLayer::kTableCount; ++t) {
        const auto* customer = dynamic_cast<const RQCustomer*>(floor->getChildByTag(10 + t));
        if (!customer || !customer->getPortrait()) continue;
        const gv::Node* portrait = customer->getPortrait();
        ++seated;
        EXPECT_TRUE(inside(portrait->boundingBox(), floor->tableHitArea(t)))
            << "table " << t << ": customer " << describe(portrait->boundingBox()) << ", tap area "
            << describe(floor->tableHitArea(t));
    }
    EXPECT_GE(seated, 2);
}

using gvtest::Pixels;

// The bubble's inside: opaque and light, off its dark outline.
bool insideBubble(const Pixels& bubble, int x, int y) {
    const SDL_Color c = bubble.at(x, y);
    return c.a == 255 && c.r + c.g + c.b > 3 * 200;
}

// Whether the picture laid at `box` on the screen draws anything under the screen point (x, y).
bool drawsAt(const Pixels& picture, const gv::Rect& box, float x, float y) {
    const float px = (x - box.minX()) * static_cast<float>(picture.width()) / box.size.width;
    const float py = (box.maxY() - y) * static_cast<float>(picture.height()) / box.size.height;
    return picture.at(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))).a >= 16;
}

// A node's box on the screen.
gv::Rect screenBox(const gv::Node* n) {
    const gv::Rect box = n->boundingBox();
    const gv::Vec2 origin = n->getParent() ? n->getParent()->convertToWorldSpace(box.origin) : box.origin;
    return {origin.x, origin.y, box.size.width, box.size.height};
}

// The stations stand in front of the customers, so a station picture over a seated customer's
// order bubble would hide the order. No drawn pixel of any picture a station lays out, nor of
// any selection marker it shows (with the clear cues' outline over it), may fall on a bubble's
// drawn pixels (outline included).
TEST_F(LayoutFit, StationPicturesLeaveTheOrderBubblesClear) {
    env.wait(6);
    for (int t = 0; t < RQGameViewLayer::kTableCount; ++t) {
        if (floor->getChildByTag(10 + t)) continue;
        RQCustomer* customer = RQCustomer::create();
        ASSERT_NE(customer, nullptr);
        floor->addChild(customer, -1, 10 + t);
        customer->setFloorSeat(floor->customerSeat());
        customer->initPortrait(6 + t);
    }
    env.wait(1);
    std::vector<gv::Rect> bubbles;
    for (int t = 0; t < RQGameViewLayer::kTableCount; ++t) {
        auto* customer = dynamic_cast<RQCustomer*>(floor->getChildByTag(10 + t));
        ASSERT_NE(customer, nullptr) << "table " << t;
        if (!customer->getOrderDialog()) {
            customer->takeOrder();
            customer->initOrderDialog();
        }
        ASSERT_NE(customer->getOrderDialog(), nullptr) << "table " << t;
        for (const gv::Node* n : customer->getOrderDialog()->getChildren())
            if (n->imageName() == "RQCustomerOrder.png") bubbles.push_back(screenBox(n));
    }
    ASSERT_EQ(bubbles.size(), static_cast<std::size_t>(RQGameViewLayer::kTableCount));
    const Pixels bubble("RQCustomerOrder.png");
    ASSERT_TRUE(bubble.loaded());

    // Every picture each station lays out, then every marker it can show, where it shows it.
    gv::PreferenceStore::instance().setBool(prefs::kClearCues, true);
    std::vector<std::pair<std::string, gv::Rect>> shown;
    const auto collect = [&](const gv::Node* station) {
        for (const gv::Node* child : station->getChildren())
            if (!child->imageName().empty()) shown.emplace_back(child->imageName(), screenBox(child));
    };
    const auto collectMarkers = [&](auto* station) {
        ASSERT_NE(station, nullptr);
        collect(station);
        for (int kind = 0; kind < 32; ++kind) {
            station->showHighLight(kind);
            if (const gv::Sprite* marker = station->getHighLightSprite()) {
                shown.emplace_back(marker->imageName(), screenBox(marker));
                if (const gv::Node* outline = marker->getChildByTag(ClearCues::kOutlineTag))
                    shown.emplace_back(outline->imageName(), screenBox(outline));
            }
            station->removeHighLight();
        }
    };
    collectMarkers(floor->getGrillStation());
    collectMarkers(floor->getFriesStation());
    collectMarkers(floor->getDrinkStation());

    std::map<std::string, std::unique_ptr<Pixels>> pictures;
    std::set<std::string> markers;
    for (const auto& [name, box] : shown) {
        if (name.find("Selected") != std::string::npos) markers.insert(name);
        auto& pixels = pictures[name];
        if (!pixels) pixels = std::make_unique<Pixels>(name);
        ASSERT_TRUE(pixels->loaded()) << name;
        for (std::size_t t = 0; t < bubbles.size(); ++t) {
            const gv::Rect& b = bubbles[t];
            int covered = 0;
            for (int y = 0; y < pixels->height(); ++y)
                for (int x = 0; x < pixels->width(); ++x) {
                    if (pixels->at(x, y).a < 16) continue;
                    const float sx = box.minX() + (x + 0.5f) * box.size.width / static_cast<float>(pixels->width());
                    const float sy = box.maxY() - (y + 0.5f) * box.size.height / static_cast<float>(pixels->height());
                    covered += b.containsPoint({sx, sy}) && drawsAt(bubble, b, sx, sy);
                }
            EXPECT_EQ(covered, 0) << name << " at " << describe(box) << " covers " << covered
                                  << " drawn pixels of the order bubble " << describe(b);
        }
    }
    // The mustard bottle's own marker is among those shown, as are the fries' and the drinks',
    // and the outline hugging the bottle.
    for (const char* marker : {"RQSaladContainerSelected.png", "RQChipsLayerChipsSelected.png", "RQSelectedCups.png",
                               "RQSaladContainerSelectedOutline.png"})
        EXPECT_EQ(markers.count(marker), 1u) << marker;
}

// Every order at every table: customers take orders with fresh draws until no new order has
// turned up for a long while, and each time the order's pictures are laid out in the bubble
// as the customer lays them out. Each drawn pixel of a dish must fall on the bubble's inside,
// and above the counter, which is drawn over the customers.
TEST_F(LayoutFit, EveryOrderLiesInsideItsBubble) {
    env.wait(6);
    for (int t = 0; t < RQGameViewLayer::kTableCount; ++t) {
        if (floor->getChildByTag(10 + t)) continue;
        RQCustomer* customer = RQCustomer::create();
        ASSERT_NE(customer, nullptr);
        floor->addChild(customer, -1, 10 + t);
        customer->setFloorSeat(floor->customerSeat());
        customer->setMaxFoodCount(3);
        customer->initPortrait(6 + t);
    }
    env.wait(1);  // the last ones reach their tables

    const gv::Node* counter = nullptr;
    for (const gv::Node* n : floor->getChildren())
        if (n->imageName() == "RQGameViewBkMiddle.png") counter = n;
    ASSERT_NE(counter, nullptr);
    const float counterTop = counter->boundingBox().maxY();
    const Pixels bubble("RQCustomerOrder.png");
    ASSERT_TRUE(bubble.loaded());
    std::map<std::string, std::unique_ptr<Pixels>> dishes;

    std::set<std::vector<int>> orders;  // table, then the dishes
    int sinceNew = 0;
    for (long draw = 1; sinceNew < 2000; ++draw) {
        const int t = static_cast<int>(draw % RQGameViewLayer::kTableCount);
        auto* customer = dynamic_cast<RQCustomer*>(floor->getChildByTag(10 + t));
        ASSERT_NE(customer, nullptr) << "table " << t;
        srand48(draw);
        customer->setMaxFoodCount(1 + static_cast<int>(draw / 4 % 3));
        customer->takeOrder();
        std::vector<int> order = {t};
        for (int i = 0; i < customer->getOrderCount(); ++i) order.push_back(customer->getOrder(i));
        if (!orders.insert(order).second) {
            ++sinceNew;
            continue;
        }
        sinceNew = 0;
        if (gv::Layer* old = customer->getOrderDialog()) old->removeFromParent();
        customer->initOrderDialog();
        const gv::Layer* dialog = customer->getOrderDialog();
        ASSERT_NE(dialog, nullptr);
        const gv::Node* bubbleNode = nullptr;
        for (const gv::Node* n : dialog->getChildren())
            if (n->imageName() == "RQCustomerOrder.png") bubbleNode = n;
        ASSERT_NE(bubbleNode, nullptr);
        const gv::Rect b = bubbleNode->boundingBox();
        EXPECT_TRUE(inside(b, {0, 0, 800, 480})) << "table " << t << ": bubble " << describe(b) << " leaves the screen";
        for (const gv::Node* dish : dialog->getChildren()) {
            if (dish == bubbleNode) continue;
            auto& pixels = dishes[dish->imageName()];
            if (!pixels) pixels = std::make_unique<Pixels>(dish->imageName());
            ASSERT_TRUE(pixels->loaded()) << dish->imageName();
            const gv::Rect d = dish->boundingBox();
            int outside = 0, belowCounter = 0;
            for (int y = 0; y < pixels->height(); ++y)
                for (int x = 0; x < pixels->width(); ++x) {
                    if (pixels->at(x, y).a < 16) continue;
                    // The pixel's centre on the floor, then in the bubble picture (rows from the top).
                    const float wx = d.minX() + x + 0.5f, wy = d.maxY() - y - 0.5f;
                    if (!insideBubble(bubble, static_cast<int>(wx - b.minX()), static_cast<int>(b.maxY() - wy))) ++outside;
                    if (wy < counterTop) ++belowCounter;
                }
            std::string what = "table " + std::to_string(t) + ", order";
            for (std::size_t i = 1; i < order.size(); ++i) what += " " + std::to_string(order[i]);
            EXPECT_EQ(outside, 0) << what << ": " << outside << " pixels of " << dish->imageName() << " at "
                                  << describe(d) << " fall outside the bubble " << describe(b);
            EXPECT_EQ(belowCounter, 0) << what << ": " << dish->imageName() << " reaches under the counter";
        }
    }
    // Every dish alone, and orders of two and three, at each table.
    std::set<int> counts;
    std::set<int> singles;
    for (const auto& o : orders) {
        counts.insert(static_cast<int>(o.size()) - 1);
        if (o.size() == 2) singles.insert(o[1]);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(singles.size(), 14u);
}

}  // namespace
