// Serving at the real stations, collecting, booking, money left on a table, waste.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FloorFixture.h"
#include "backends/headless/OffscreenRenderer.h"
#include "data/MoneyBound.h"
#include "gv/Label.h"
#include "stations/RQGameViewDrinkLayer.h"

using floortest::Books;
using floortest::booksOnDisk;
using floortest::Draw;
using floortest::FloorTest;
using floortest::kLeftmost;

namespace {

// Plays out serving and waste, and follows the money each leads to. A dessert sent to a table is
// paid into that table at once, reaches its customer within 0.55 seconds, and later leaves money
// lying there; a tap on the table moves it into the takings and the books. Serving tests run in a
// fixed order: find a seed that forces the orders, start the shift with it, wait for the customer
// to sit, bring up the drink station, then send the dish. Waste tests call the layer directly.
// Money is checked both on the layer and on disk.
const std::vector<long> kAnyOf8{0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<long> kAnyOf7{0, 1, 2, 3, 4, 5, 6};
using floortest::kNoBurger;
using floortest::kNoDrink;
constexpr int kDessertPrice = 10;
// The sold counts are indexed by this number minus one, so dessert 1 is counted at index 8. A draw
// modulo 14 that leaves 8 orders it, hence the kDessert1 - 1 in the seeds.
constexpr int kDessert1 = 9;  // OrderNo

class FloorServingTest : public FloorTest {
protected:
    // Must run before sendDessert, which taps a position inside this station. The station stays up
    // afterwards, so one call serves several desserts.
    RQGameViewDrinkLayer* showDrinks() {
        tap(floor()->getChildByTag(1)->getPosition());
        // EXPECT rather than ASSERT, because a gtest ASSERT can only stand in a function returning
        // void.
        EXPECT_EQ(floor()->getCurrentStation(), 1);
        return floor()->getDrinkStation();
    }
    // Picks dessert 1 at the drink station and taps the table.
    void sendDessert(int table) {
        RQGameViewDrinkLayer* drinks = floor()->getDrinkStation();
        tap(drinks->convertToWorldSpace(drinks->getDessertPosition(1)));
        // A failed ASSERT leaves only this helper, not the test that called it; the table is then
        // not tapped and the checks after the call fail too.
        ASSERT_EQ(drinks->getHighLightType(), RQGameViewDrinkLayer::kDessert1);
        tap(clothPosition(table));
    }
    // Customer and money use the same tag, 10 + table, one after the other, so the image name has
    // to tell them apart. An empty table has no such child and gives false.
    bool moneyLiesAt(int table) {
        const gv::Node* n = floor()->getChildByTag(10 + table);
        return n && n->imageName() == "RQMoney.png";
    }
};

TEST_F(FloorServingTest, ServedDishIsPaidOnCollectionAndBookedDurably) {
    // Two draws are fixed: the first may be anything but still uses up a value, the second must
    // leave 8 modulo 14, which orders dessert 1.
    const long seed = floortest::seedFor({{8, kAnyOf8}, {14, {kDessert1 - 1}}});
    RQGameViewLayer* f = startShift(0, 0, seed);
    ASSERT_TRUE(waitSeated(kLeftmost));
    ASSERT_EQ(customerAt(kLeftmost)->getOrder(0), kDessert1);
    // The books are compared as differences from here on, so what they held earlier does not
    // matter.
    const Books before = booksOnDisk(env.dataDir);

    showDrinks();
    // The result is dropped on purpose, so that the next take shows what sending the dessert
    // logged.
    gv::Log::instance().take();
    sendDessert(kLeftmost);
    const auto log = gv::Log::instance().take();
    EXPECT_NE(std::find(log.begin(), log.end(), "dessert no is 1"), log.end());
    EXPECT_EQ(f->getTableMoney(kLeftmost), kDessertPrice) << "paid into the table when sent";
    // The table holds the 10 already, but the player's money does not move before the collection.
    EXPECT_EQ(f->getMoney(), 0);

    env.wait(0.55);
    EXPECT_TRUE(f->isCustomerGone(kLeftmost)) << "the order is complete";
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(kLeftmost); }, 1.2));
    // The customer is gone, yet the money keeps the table taken.
    EXPECT_FALSE(f->isTableFree(kLeftmost));

    journalLines();
    tap(clothPosition(kLeftmost));
    EXPECT_TRUE(contains(journalLines(), "effect jiafen.mp3"));
    EXPECT_FALSE(moneyLiesAt(kLeftmost));
    EXPECT_EQ(f->getMoney(), kDessertPrice);
    EXPECT_EQ(f->getTableMoney(kLeftmost), 0);
    EXPECT_EQ(f->getSoldCount()[kDessert1 - 1], 1);
    EXPECT_EQ(f->getShiftEarnings(), kDessertPrice);
    // Read through a separate connection, so the booking counts only if it has reached the
    // database by the time the tap returns.
    const Books after = booksOnDisk(env.dataDir);
    EXPECT_EQ(after.todaysMoney - before.todaysMoney, kDessertPrice);
    EXPECT_EQ(after.totalMoney - before.totalMoney, kDessertPrice);
}

// How far apart two colours are to the eye, 1 (the same) to 21 (black on white).
double contrast(gv::Color3B a, gv::OffscreenRenderer::Pixel b) {
    // Channel values are made linear before they are weighted; weighting the raw 0 to 255 values
    // would misjudge mid tones. The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](double r, double g, double bl) {
        const auto lin = [](double c) {
            c /= 255;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(bl);
    };
    const double la = luminance(a.r, a.g, a.b), lb = luminance(b.r, b.g, b.b);
    // Putting the lighter one on top makes the order of the arguments irrelevant. The 0.05 keeps
    // black from dividing by zero and sets the range: 1.05 / 0.05 = 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The collected amount flies from the table to the takings in a pale colour; drawn over white,
// the ring just around its letters stands off them as plainly as dark text does off white.
TEST_F(FloorServingTest, TheCollectedAmountReadsOverALightBackground) {
    const long seed = floortest::seedFor({{8, kAnyOf8}, {14, {kDessert1 - 1}}});
    startShift(0, 0, seed);
    ASSERT_TRUE(waitSeated(kLeftmost));
    showDrinks();
    sendDessert(kLeftmost);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(kLeftmost); }, 2));
    tap(clothPosition(kLeftmost));
    gv::Label* amount = nullptr;
    // The loop does not stop at a match, so if several labels read 10, the one latest in the child
    // list is taken.
    for (gv::Node* n : floor()->getChildren())
        if (auto* l = dynamic_cast<gv::Label*>(n); l && l->getString() == std::to_string(kDessertPrice)) amount = l;
    ASSERT_NE(amount, nullptr) << "no amount flies up";

    // The label is drawn alone onto white, so every other colour in the picture comes from its
    // letters and what surrounds them.
    gv::OffscreenRenderer target;
    target.clear(gv::kWhite);
    amount->draw(target, amount->nodeToWorldTransform(), 255);
    const int w = target.surface()->w, h = target.surface()->h;
    const gv::Color3B text = amount->getColor();
    // Up to 8 levels off per channel still counts as a letter; blended edge pixels differ by more
    // and fall outside.
    const auto isLetter = [&](int x, int y) {
        const auto p = target.pixelAt(x, y);
        return std::abs(p.r - text.r) <= 8 && std::abs(p.g - text.g) <= 8 && std::abs(p.b - text.b) <= 8;
    };
    // The nearest letter pixel within `reach`, counted in rings of pixels: 0 on a letter.
    const auto ringsOut = [&](int x, int y, int reach) {
        // Looks at square rings of growing size: the pixel itself for r = 0, its 8 neighbours for
        // r = 1, the 16 around those for r = 2. The first hit is therefore the nearest, and reach
        // + 1 means none was found.
        for (int r = 0; r <= reach; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if ((std::abs(dx) == r || std::abs(dy) == r) && isLetter(x + dx, y + dy)) return r;
        return reach + 1;
    };
    // The ring: the pixels two out from the letters, past the one their edges blend into.
    std::vector<double> ring;
    int letters = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With a reach of 2 the result is 0 on a letter, 1 on the blended edge, 2 on the ring
            // and 3 for the background beyond.
            const int out = ringsOut(x, y, 2);
            letters += out == 0;
            if (out == 2) ring.push_back(contrast(text, target.pixelAt(x, y)));
        }
    // Without enough letter pixels the ring would say nothing about readability, so this is
    // checked before the contrast.
    ASSERT_GT(letters, 100) << "the amount's letters are not drawn in its colour";
    ASSERT_FALSE(ring.empty());
    // Sorting puts the weakest contrasts first. With 200 ring pixels the check reads index 20, so
    // at most 20 of them may fall short.
    std::sort(ring.begin(), ring.end());
    // 4.5 to 1 is what dark text on white needs to read easily; nine tenths of the ring reach it.
    EXPECT_GE(ring[ring.size() / 10], 4.5) << "more than a tenth of the ring stands off the letters by less";
}

TEST_F(FloorServingTest, MoneyLeftTwentySecondsVanishesAndIsPaidWithTheNextCollection) {
    // Three customers in turn, each wanting dessert 1.
    const Draw anyKind{8, kAnyOf8}, dessert1{14, {kDessert1 - 1}};
    // A kind and an order per customer, six draws in all, in the order in which the customers
    // come.
    const long seed = floortest::seedFor({anyKind, dessert1, anyKind, dessert1, anyKind, dessert1});
    RQGameViewLayer* f = startShift(0, 0, seed);
    const int first = kLeftmost, beside = kLeftmost - 1;
    ASSERT_TRUE(waitSeated(first));
    showDrinks();
    sendDessert(first);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(first); }, 2));
    // With the money lying there the next customer takes the table beside it.
    ASSERT_NE(customerAt(beside), nullptr);

    // 19.9 seconds and then 0.2 more close in on the 20 second limit from both sides.
    env.wait(19.9);
    EXPECT_TRUE(moneyLiesAt(first));
    env.wait(0.2);
    EXPECT_FALSE(moneyLiesAt(first));
    EXPECT_TRUE(f->isTableFree(first));
    EXPECT_EQ(f->getTableMoney(first), kDessertPrice) << "kept for the next collection";
    EXPECT_EQ(f->getMoney(), 0);

    // The drink station is still up from the first dessert, so it is not opened again.
    ASSERT_TRUE(waitSeated(beside));
    sendDessert(beside);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(beside); }, 2));
    // The third customer comes to the first table; collecting there pays both its dishes.
    ASSERT_TRUE(waitSeated(first));
    ASSERT_EQ(customerAt(first)->getOrder(0), kDessert1);
    sendDessert(first);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(first); }, 2));
    tap(clothPosition(first));
    // 10 kept from the vanished money plus 10 for the third customer's dessert; the 10 at the
    // table beside stays out until that table is tapped.
    EXPECT_EQ(f->getMoney(), 2 * kDessertPrice);
    EXPECT_EQ(f->getSoldCount()[kDessert1 - 1], 2) << "the dish beside is not collected yet";
    EXPECT_EQ(booksOnDisk(env.dataDir).todaysMoney, 2 * kDessertPrice);
    EXPECT_TRUE(moneyLiesAt(beside));
}

TEST_F(FloorServingTest, DishLandsOnTheCustomerItWasSentTo) {
    // Normal difficulty: two customers side by side, each wanting only dessert 1.
    const std::vector<Draw> dessertOnly{{8, kNoBurger}, {6, kNoDrink}, {4, {0}}, {2, {0}}, {3, {0}}};
    std::vector<Draw> draws{{8, kAnyOf8}};
    draws.insert(draws.end(), dessertOnly.begin(), dessertOnly.end());
    // Modulo 7 for the second customer's kind. Any result will do, but leaving the draw out would
    // shift the five that follow by one.
    draws.push_back({7, kAnyOf7});
    draws.insert(draws.end(), dessertOnly.begin(), dessertOnly.end());
    const long seed = floortest::seedFor(draws);
    // Two sets of order draws must both fit, about one key in 96 * 96 = 9216, and seedFor returns
    // -1 when it finds none.
    ASSERT_GT(seed, 0);
    RQGameViewLayer* f = startShift(0, 1, seed);
    const int tableA = kLeftmost, tableB = kLeftmost - 1;
    ASSERT_TRUE(waitSeated(tableA));
    ASSERT_TRUE(waitSeated(tableB));
    RQCustomer* a = customerAt(tableA);
    RQCustomer* b = customerAt(tableB);
    ASSERT_EQ(a->getOrder(0), kDessert1);
    ASSERT_EQ(b->getOrder(0), kDessert1);

    showDrinks();
    sendDessert(tableA);
    tap(clothPosition(tableB));  // nothing selected any more: B gets nothing
    // The tap on B makes it the customer being served while A's dessert is still flying, so a dish
    // that went to whoever is current on landing would reach B.
    EXPECT_EQ(f->getServingCustomerTag(), 10 + tableB);
    EXPECT_EQ(f->getTableMoney(tableA), kDessertPrice);
    EXPECT_EQ(f->getTableMoney(tableB), 0);

    env.wait(0.55);
    EXPECT_TRUE(f->isCustomerGone(tableA)) << "A got its dessert";
    EXPECT_FALSE(f->isCustomerGone(tableB));
    EXPECT_EQ(b->getOrderCount(), 1) << "B still waits for its own";
}

TEST_F(FloorServingTest, DishArrivingAfterItsCustomerLeftChangesNothing) {
    const long seed = floortest::seedFor({{8, kAnyOf8}, {14, {kDessert1 - 1}}});
    RQGameViewLayer* f = startShift(0, 0, seed);
    ASSERT_TRUE(waitSeated(kLeftmost));
    showDrinks();
    sendDessert(kLeftmost);
    RQCustomer* c = customerAt(kLeftmost);
    // Keeps the customer alive after the floor lets go of it, because its order count is read once
    // it has left.
    gv::RefPtr<RQCustomer> hold(c);
    c->leave();  // walks out while the dessert is in the air
    env.wait(0.55);
    EXPECT_EQ(c->getOrderCount(), 1);
    EXPECT_EQ(f->getLevel(), 1);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(kLeftmost); }, 2)) << "what was paid still lies there";
    EXPECT_EQ(f->getTableMoney(kLeftmost), kDessertPrice);
}

TEST_F(FloorServingTest, EarningsSheetCountsOnlyPaidDishesAndAgreesWithTheBooks) {
    // Juice and dessert 1 wanted; only the dessert comes before the customer gives up.
    const long seed = floortest::seedFor({{8, kAnyOf8}, {8, kNoBurger}, {6, {2}}, {4, {0}}, {2, {0}}, {4, {1}}});
    RQGameViewLayer* f = startShift(0, 1, seed);
    ASSERT_TRUE(waitSeated(kLeftmost));
    RQCustomer* c = customerAt(kLeftmost);
    ASSERT_EQ(c->getOrderCount(), 2);
    ASSERT_EQ(c->getOrder(0), 6);
    ASSERT_EQ(c->getOrder(1), kDessert1);
    const Books before = booksOnDisk(env.dataDir);

    showDrinks();
    sendDessert(kLeftmost);
    env.wait(0.55);
    EXPECT_EQ(c->getOrderCount(), 1);
    // The juice is never sent, so the wait has to outlast the customer's patience.
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(kLeftmost); }, 95)) << "left angry, money stays";
    tap(clothPosition(kLeftmost));
    f->wastedMaterialIncreased(4);  // a steak in the can

    int sold = 0, wasted = 0;
    // Sold counts sit at order number minus one, while wasted counts sit at the material number
    // itself.
    for (int i = 0; i < RQGameViewLayer::kSoldKinds; ++i) sold += f->getSoldCount()[i] * RQGameViewLayer::soldFoodPrice[i];
    for (int i = 0; i < RQGameViewLayer::kWasteKinds; ++i)
        wasted += f->getWastedCount()[i] * RQGameViewLayer::wastedMaterialPrice[i];
    EXPECT_EQ(f->getSoldCount()[6 - 1], 0) << "the juice never came";
    EXPECT_EQ(f->getSoldCount()[kDessert1 - 1], 1);
    // The dessert's 10 less 3 for material 4 leaves 7, the figure the shift earnings, the books
    // and the saved score must all agree on.
    EXPECT_EQ(sold - wasted, kDessertPrice - 3);
    EXPECT_EQ(f->getShiftEarnings(), sold - wasted);
    const Books after = booksOnDisk(env.dataDir);
    EXPECT_EQ(after.todaysMoney - before.todaysMoney, sold - wasted);
    EXPECT_EQ(after.totalMoney - before.totalMoney, sold - wasted);

    f->gameOver();
    EXPECT_EQ(gv::PreferenceStore::instance().getInt("Score1"), sold - wasted) << "the shift's net earnings";
}

TEST_F(FloorServingTest, WasteIsChargedAtOnceAndMayTakeTheDayBelowZero) {
    RQGameViewLayer* f = startShift();
    f->wastedMaterialIncreased(4);
    f->wastedMaterialIncreased(2);
    // Material 4 costs 3 and material 2 costs 1.
    EXPECT_EQ(f->getMoney(), -4);
    EXPECT_EQ(f->getWastedCount()[4], 1);
    EXPECT_EQ(f->getWastedCount()[2], 1);
    EXPECT_EQ(booksOnDisk(env.dataDir).todaysMoney, -4);
    bool labelShows = false;
    for (const gv::Node* n : f->getChildren()) labelShows |= n->textValue() == "-4";
    EXPECT_TRUE(labelShows);
    // One number past each end of the range; neither may change the money.
    f->wastedMaterialIncreased(10);  // no such material: ignored
    f->wastedMaterialIncreased(-1);
    EXPECT_EQ(f->getMoney(), -4);
}

// A charge the books refuse (the cash at the lowest they keep) is not shown as taken either,
// and one that only partly fits is shown as the part the books took.
TEST_F(FloorServingTest, TheMoneyShownIsWhatTheBooksTookNearTheirBound) {
    struct Case {
        const char* what;
        std::int64_t cash;  // before the charge of 3 (material 4)
        int shown;
    };
    const Case cases[] = {
        {"at the bound: refused", -MoneyBound::kMost, 0},
        {"one above it: 1 of the 3 taken", -MoneyBound::kMost + 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RQGameViewLayer* f = startShift();
        ASSERT_EQ(f->getMoney(), 0);
        const std::string set = "update playerCash set cash=" + std::to_string(c.cash);
        ASSERT_EQ(ledger.store().execute(set.c_str()), SQLITE_OK);
        f->wastedMaterialIncreased(4);
        EXPECT_EQ(f->getMoney(), c.shown);
        EXPECT_EQ(booksOnDisk(env.dataDir).todaysMoney, c.shown);
        bool labelShows = false;
        for (const gv::Node* n : f->getChildren()) labelShows |= n->textValue() == std::to_string(c.shown);
        EXPECT_TRUE(labelShows);
        EXPECT_EQ(f->getWastedCount()[4], 1) << "thrown away all the same";
    }
}

// Past midnight the bookings go into the new day's row, and the money shown is that day's, as
// the balance sheet shows it.
TEST_F(FloorServingTest, PastMidnightTheMoneyShownIsTheNewDays) {
    gv::Clock::instance().setNow(gvtest::localTimeOf(2026, 3, 10, 23, 59));
    RQGameViewLayer* f = startShift();
    f->wastedMaterialIncreased(4);
    EXPECT_EQ(f->getMoney(), -3);
    gv::Clock::instance().setNow(gvtest::localTimeOf(2026, 3, 11, 0, 0, 30));
    f->wastedMaterialIncreased(2);
    EXPECT_EQ(f->getMoney(), -1);
    EXPECT_EQ(ledger.todaysMoney(), -1);
    EXPECT_EQ(ledger.moneyOn({2026, 3, 10}), -3);
}

TEST_F(FloorServingTest, TrashCanLidFlipsAndTheBadgeBlinksOnceAtATime) {
    RQGameViewLayer* f = startShift();
    // Counts the blinking badges on the floor, since a second blink would show up as a second
    // sprite.
    auto blinks = [&] {
        int n = 0;
        for (const gv::Node* c : f->getChildren()) n += c->imageName() == "levelBkBlink.png";
        return n;
    };
    journalLines();
    f->trashCanCollectTrash();
    EXPECT_TRUE(contains(journalLines(), "effect daolaji.mp3"));
    EXPECT_GT(f->getChildByTag(4)->numberOfRunningActions(), 0u);
    EXPECT_EQ(blinks(), 1);
    env.wait(1.05);
    EXPECT_TRUE(contains(journalLines(), "effect jianfen.mp3"));
    f->trashCanCollectTrash();
    EXPECT_EQ(blinks(), 1) << "no second blink while one runs";
    // 3.15 seconds after the first call the badge has been removed, so the next call may start a
    // new one.
    env.wait(2.1);
    EXPECT_EQ(blinks(), 0);
    f->trashCanCollectTrash();
    EXPECT_EQ(blinks(), 1);
}

}  // namespace
