// The grill station inside a shift: dishes served to the floor's customers, wrong dishes
// coming back, waste charged to the floor and the books, and the hidden station cooking on.
#include <fstream>

#include <nlohmann/json.hpp>

#include "GrillFixture.h"
#include "game/floor/FloorFixture.h"

namespace grilltest {
namespace {

using floortest::Books;
using floortest::booksOnDisk;
using floortest::kLeftmost;

// Lists each value from 0 to 7, so the first pair handed to seedFor rules nothing out and only the
// second pair narrows the choice of seed.
const std::vector<long> kAnyOf8{0, 1, 2, 3, 4, 5, 6, 7};
// Tags of the floor's children. kGrillButton is also compared with getCurrentStation, so the
// button's tag and the station's number have to stay equal.
constexpr int kGrillButton = 2;
constexpr int kFriesButton = 0;
constexpr int kTrashCan = 3;

class GrillFloorTest : public floortest::FloorTest {
protected:
    // A shift whose first customer sits at the leftmost table and orders `orderNo` first.
    RQGameViewLayer* shiftWithFirstOrder(int orderNo) {
        // Orders count from 1 but the seed pair counts from 0: order 12 asks for the value 11. The
        // check on getOrder below catches a seed that no longer yields the wanted order.
        const long seed = floortest::seedFor({{8, kAnyOf8}, {14, {orderNo - 1}}});
        RQGameViewLayer* f = startShift(0, 0, seed);
        station = f->getGrillStation();
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(waitSeated(kLeftmost));
        EXPECT_EQ(customerAt(kLeftmost)->getOrder(0), orderNo);
        return f;
    }
    // A shift with the grill on show and nobody to serve yet.
    RQGameViewLayer* plainShift() {
        RQGameViewLayer* f = startShift();
        station = f->getGrillStation();
        EXPECT_EQ(f->getCurrentStation(), kGrillButton);
        return f;
    }
    void tapTrashCan() { tap(floor()->getChildByTag(kTrashCan)->getPosition()); }
    int wasted(int index) const { return floor()->getWastedCount()[index]; }

    // Null until one of the two shift helpers fills it in. It must be declared before grill, whose
    // initialiser reads it, and a test has to start its shift before it drives the grill.
    H* station = nullptr;
    GrillDriver grill{env, station};
};

// Follows one payment to its end: the price stands on the table from the first tap, the dish lands
// half a second later, the customer leaves money behind, and one more tap on the same spot
// collects it. The books are compared only after that tap.
TEST_F(GrillFloorTest, BurgerBuiltByTapsIsServedStruckFromTheOrderAndBooked) {
    RQGameViewLayer* f = shiftWithFirstOrder(1);
    ASSERT_NE(station, nullptr);
    grill.cookBothDone();
    for (int code : {H::kBreadBottom, H::kDoneSteak, H::kBreadTop}) grill.addLayer(H::kHamburgContainer, code);
    const Books before = booksOnDisk(env.dataDir);

    // Read and dropped, so that the next call returns only what the tap on the table plays.
    journalLines();
    tap(clothPosition(kLeftmost));
    EXPECT_TRUE(contains(journalLines(), "effect offerFood.mp3"));
    EXPECT_EQ(f->getTableMoney(kLeftmost), RQGameViewLayer::soldFoodPrice[0]);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    tap(clothPosition(kLeftmost));  // a second tap while the burger flies sends nothing
    EXPECT_EQ(f->getTableMoney(kLeftmost), RQGameViewLayer::soldFoodPrice[0]);

    env.wait(0.55);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);
    EXPECT_TRUE(f->isCustomerGone(kLeftmost)) << "its one dish arrived";
    ASSERT_TRUE(advanceUntil([&] {
        const gv::Node* n = f->getChildByTag(10 + kLeftmost);
        return n && n->imageName() == "RQMoney.png";
    }, 1.5));
    tap(clothPosition(kLeftmost));
    const Books after = booksOnDisk(env.dataDir);
    EXPECT_EQ(after.todaysMoney - before.todaysMoney, RQGameViewLayer::soldFoodPrice[0]);
    EXPECT_EQ(after.totalMoney - before.totalMoney, RQGameViewLayer::soldFoodPrice[0]);
    // Sold dishes are counted from index 0, like the prices, so order 1 is entry 0.
    EXPECT_EQ(f->getSoldCount()[0], 1);
}

// Lettuce lies where recipe 1 wants the done steak, so the answer is a wrong dish and not a
// missing one. The burger, the customer and the order must all be as before once it is back.
TEST_F(GrillFloorTest, WrongBurgerComesBackAndIsNotPaid) {
    RQGameViewLayer* f = shiftWithFirstOrder(1);
    for (int code : {H::kBreadBottom, H::kLettuce, H::kBreadTop}) grill.addLayer(H::kHamburgContainer, code);
    journalLines();
    tap(clothPosition(kLeftmost));
    EXPECT_TRUE(contains(journalLines(), "effect foodBack.mp3"));
    EXPECT_EQ(f->getTableMoney(kLeftmost), 0);
    // Half a second to the table and half a second back, with a small margin.
    env.wait(1.05);
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer).size(), 3u);
    EXPECT_EQ(station->getBurgerSprites(H::kHamburgContainer)[0]->getPosition(), gv::Vec2(530, 51.5f));
    EXPECT_FALSE(f->isCustomerGone(kLeftmost));
    EXPECT_EQ(customerAt(kLeftmost)->getOrder(0), 1);
}

TEST_F(GrillFloorTest, HotDogInAnyOrderIsServed) {
    RQGameViewLayer* f = shiftWithFirstOrder(12);
    // One tap starts the batch; it needs ten seconds before a sausage can be taken.
    grill.tapAt(station->getSausageContainerPosition());
    env.wait(10.05);
    for (int code : {H::kSalad, H::kSausage, H::kHotDogBun}) grill.addLayer(H::kHotDogContainer, code);
    tap(clothPosition(kLeftmost));
    EXPECT_EQ(f->getTableMoney(kLeftmost), RQGameViewLayer::soldFoodPrice[12 - 1]);
    env.wait(0.55);
    EXPECT_EQ(station->getContainerState(H::kHotDogContainer), H::kEmpty);
    EXPECT_TRUE(f->isCustomerGone(kLeftmost));
}

TEST_F(GrillFloorTest, ThrownBurgerIsChargedLayerByLayerOnTheFloorAndTheBooks) {
    RQGameViewLayer* f = plainShift();
    grill.cookBothDone();
    for (int code : {H::kBreadBottom, H::kDoneSteak, H::kLettuce}) grill.addLayer(H::kHamburgContainer, code);
    // The first steak has left its place on the grill, so the second one is taken from the lower
    // place by name.
    grill.addLayer(H::kHamburgContainer, H::kDoneSteak, H::kLowerSteak);
    grill.addLayer(H::kHamburgContainer, H::kBreadTop);
    ASSERT_EQ(station->getBurgerList(H::kHamburgContainer), (std::vector<int>{16, 10, 14, 10, 13}));
    const Books before = booksOnDisk(env.dataDir);
    const int moneyBefore = f->getMoney();

    journalLines();
    tapTrashCan();
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_EQ(f->getMoney(), moneyBefore) << "charged when it reaches the can";
    env.wait(0.55);
    EXPECT_EQ(countOf(effectsIn(journalLines()), "daolaji.mp3"), 1) << "one throw, one lid";
    // The counts follow the material and not the layer's position: 0 is the top bun, 2 lettuce, 3
    // the bottom bun and 4 a steak, which is why entry 4 reaches two. Entry 1 belongs to nothing
    // in this stack.
    EXPECT_EQ(wasted(0), 1);
    EXPECT_EQ(wasted(1), 0);
    EXPECT_EQ(wasted(2), 1);
    EXPECT_EQ(wasted(3), 1);
    EXPECT_EQ(wasted(4), 2);
    // Adds up to 11, which must leave the shift's money, today's money and the total alike.
    const int charge = 2 + 3 + 1 + 3 + 2;  // top bun, steak, lettuce, steak, bottom bun
    EXPECT_EQ(f->getMoney(), moneyBefore - charge);
    const Books after = booksOnDisk(env.dataDir);
    EXPECT_EQ(before.todaysMoney - after.todaysMoney, charge);
    EXPECT_EQ(before.totalMoney - after.totalMoney, charge);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);
    EXPECT_FLOAT_EQ(station->getStackY(H::kHamburgContainer), 51.5f);
}

TEST_F(GrillFloorTest, BurntSteakIsFreeInABurgerButCostsAsASteakFromTheGrill) {
    RQGameViewLayer* f = plainShift();
    grill.grillSteak(H::kUpperSteak);
    grill.grillSteak(H::kLowerSteak);
    // Nobody turns the steaks, so 17 seconds burn both on their first side: one for the burger,
    // one to throw straight from the grill.
    env.wait(17);
    for (int code : {H::kBreadBottom, H::kBurntSteak}) grill.addLayer(H::kHotDogContainer, code);
    const int start = f->getMoney();
    tapTrashCan();
    env.wait(0.55);
    EXPECT_EQ(f->getMoney(), start - 2) << "only the bottom bun";
    EXPECT_EQ(wasted(4), 0);

    grill.tapGrill(H::kLowerSteak);
    ASSERT_EQ(station->getHighLightType(), H::kLowerSteak);
    // Held here: the station lets go of the steak the moment it lands in the can.
    gv::RefPtr<RQSteak> steak(station->getSecondSteak());
    ASSERT_EQ(steak->toastDegree(), RQSteak::kBurnt);
    tapTrashCan();
    // The throw takes 30 frames. After 29 nothing may be charged; the last frame brings the steak
    // to the can, frees its place and counts it, so the money goes from start - 2 to start - 5.
    env.frames(29);
    EXPECT_EQ(wasted(4), 0);
    env.frames(1);
    EXPECT_EQ(steak->getPortrait()->getPosition(), H::getRubbishCanPosition());
    EXPECT_FALSE(station->isGrillPlaceTaken(H::kLowerSteak));
    EXPECT_EQ(wasted(4), 1);
    EXPECT_EQ(f->getMoney(), start - 2 - 3);
}

TEST_F(GrillFloorTest, ThrownHotDogIsChargedByItsItems) {
    RQGameViewLayer* f = plainShift();
    grill.tapAt(station->getSausageContainerPosition());
    env.wait(10.05);
    for (int code : {H::kHotDogBun, H::kSausage, H::kTomato, H::kSalad}) grill.addLayer(H::kHamburgContainer, code);
    const Books before = booksOnDisk(env.dataDir);
    tapTrashCan();
    env.wait(0.55);
    for (int index : {5, 6, 8, 9}) EXPECT_EQ(wasted(index), 1) << index;
    EXPECT_EQ(wasted(7), 0);
    const int charge = 2 + 2 + 1 + 1;
    EXPECT_EQ(before.todaysMoney - booksOnDisk(env.dataDir).todaysMoney, charge);
    // Compared with a bare -6 and not with an earlier reading: this relies on the shift starting
    // at zero and on its money being allowed to go below zero.
    EXPECT_EQ(f->getMoney(), -charge);
}

TEST_F(GrillFloorTest, HiddenGrillKeepsCookingAndIgnoresTaps) {
    RQGameViewLayer* f = plainShift();
    RQSteak* upper = grill.grillSteak(H::kUpperSteak);
    RQSteak* lower = grill.grillSteak(H::kLowerSteak);
    grill.tapAt(station->getSausageContainerPosition());
    // Going to the fries sends the grill into the background, which also drops its selection.
    tap(f->getChildByTag(kFriesButton)->getPosition());
    ASSERT_TRUE(station->getIsRunInBackground());
    EXPECT_EQ(station->getHighLightType(), H::kNothing);

    for (int code : {H::kSteakContainer, H::kBreadTop, H::kHamburgContainer}) grill.tapItem(code);
    // On a visible grill a swipe like this turns a steak. Here it must not, which the first-side
    // check after the wait confirms.
    grill.swipe(upper->getPortrait()->getPosition(), {30, 0});
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_TRUE(station->getBurgerList(H::kHamburgContainer).empty());

    env.wait(17);
    EXPECT_EQ(upper->toastDegree(), RQSteak::kBurnt);
    EXPECT_EQ(lower->toastDegree(), RQSteak::kBurnt);
    EXPECT_FALSE(upper->getIsSecondSide());
    EXPECT_TRUE(station->getIsSausageCooked());

    tap(f->getChildByTag(kGrillButton)->getPosition());
    EXPECT_FALSE(station->getIsRunInBackground());
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer) << "focus on coming back";
}

TEST_F(GrillFloorTest, SharedAccessLeadsToTheShiftsStationPastADisplayOnlyOne) {
    plainShift();
    EXPECT_EQ(H::sharedHamburgLayer(), station);
    {
        // Released at the end of this block, so the last check also covers what remains after a
        // display-only station has been destroyed.
        gv::RefPtr<H> display(H::create());
        display->setBackTag(2);
        EXPECT_EQ(H::sharedHamburgLayer(), station);
    }
    EXPECT_EQ(H::sharedHamburgLayer(), station);
}

}  // namespace
}  // namespace grilltest
