// The shift in the game's snapshot, read as the bot reads it: a finger at a station item's
// point takes that item (no table or button lies over it), a steak on a grill place lies at
// the place's point, and each shift's floor is told from the next.
#include <string>
#include <vector>

#include "FloorFixture.h"
#include "app/GameSnapshot.h"
#include "screens/RQOpeningView.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

using floortest::FloorTest;

namespace {

using Grill = RQGameViewHamburgLayer;
using Fries = RQGameViewChipsLayer;
using Drinks = RQGameViewDrinkLayer;
using Station = RQKitchen::Station;

constexpr int kSausageContainer = -1;  // the grill's one tap point that is no selection code
constexpr int kFriesDone = -2;         // no tap: the fries in the pans fry until they are done

class ShiftSnapshotTest : public FloorTest {
protected:
    // Takes a new snapshot on each call, so a value kept from an earlier call doesn't follow later
    // taps or waits. Without a shift the test is marked failed but goes on with an empty Shift,
    // since a fatal ASSERT can't be used in a function that returns a value.
    static GameSnapshot::Shift shift() {
        const GameSnapshot game = GameSnapshot::take();
        EXPECT_TRUE(game.shift);
        return game.shift ? *game.shift : GameSnapshot::Shift{};
    }
    // The sausage container has a field of its own because its code, -1, would index before the
    // start of p.grill. kFriesDone (-2) has no point either and must be handled before this is
    // called.
    static gv::Vec2 pointOf(const GameSnapshot::Points& p, Station station, int code) {
        switch (station) {
            case RQKitchen::kGrill: return code == kSausageContainer ? p.sausageContainer : p.grill[code];
            case RQKitchen::kFries: return p.fries[code];
            case RQKitchen::kDrink: return p.drink[code];
        }
        return {};
    }
    // Clears the selection a station comes into view with, so each tap selects.
    void clearSelection(Station station) {
        // The order must follow the Station values, fries 0, drink 1 and grill 2, because the
        // station is used as the index.
        RQStationLayer* stations[] = {floor()->getFriesStation(), floor()->getDrinkStation(),
                                      floor()->getGrillStation()};
        // The drink station, for one, opens with its cups selected, and tapping selected cups
        // deselects them, so the "cups" case would end with no selection.
        stations[station]->removeFocus();
    }
    static int selectionAt(const GameSnapshot::Shift& s, Station station) {
        switch (station) {
            case RQKitchen::kGrill: return s.grill.highLightType;
            case RQKitchen::kFries: return s.fries.highLightType;
            case RQKitchen::kDrink: return s.drink.highLightType;
        }
        // -1 can't be mistaken for "nothing selected", which is 0.
        return -1;
    }
};

TEST_F(ShiftSnapshotTest, EachItemsPointTakesThatItem) {
    struct Case {
        const char* what;
        Station station;
        std::vector<int> taps;  // codes, tapped in turn at their points (or kFriesDone)
        int selected;           // the station's selection afterwards
    };
    // In a two-tap case the first tap picks something up and the second puts it down, after which
    // the place it went to is the selection: {kSteakContainer, kUpperSteak} ends on kUpperSteak.
    // The sausage case differs, tapping the container but ending on kSausage.
    const Case cases[] = {
        {"steak container", RQKitchen::kGrill, {Grill::kSteakContainer}, Grill::kSteakContainer},
        {"a steak onto the upper place", RQKitchen::kGrill, {Grill::kSteakContainer, Grill::kUpperSteak},
         Grill::kUpperSteak},
        {"a steak onto the lower place", RQKitchen::kGrill, {Grill::kSteakContainer, Grill::kLowerSteak},
         Grill::kLowerSteak},
        {"sausage container", RQKitchen::kGrill, {kSausageContainer}, Grill::kSausage},
        {"bread onto the first saucer", RQKitchen::kGrill, {Grill::kBreadBottom, Grill::kHamburgContainer},
         Grill::kHamburgContainer},
        {"bread onto the second saucer", RQKitchen::kGrill, {Grill::kBreadBottom, Grill::kHotDogContainer},
         Grill::kHotDogContainer},
        {"bread top", RQKitchen::kGrill, {Grill::kBreadTop}, Grill::kBreadTop},
        {"lettuce", RQKitchen::kGrill, {Grill::kLettuce}, Grill::kLettuce},
        {"cheese", RQKitchen::kGrill, {Grill::kCheese}, Grill::kCheese},
        {"bread bottom", RQKitchen::kGrill, {Grill::kBreadBottom}, Grill::kBreadBottom},
        {"hot-dog bun", RQKitchen::kGrill, {Grill::kHotDogBun}, Grill::kHotDogBun},
        {"tomato", RQKitchen::kGrill, {Grill::kTomato}, Grill::kTomato},
        {"salad", RQKitchen::kGrill, {Grill::kSalad}, Grill::kSalad},
        {"fries container", RQKitchen::kFries, {Fries::kContainer}, Fries::kContainer},
        {"fries into the first pan", RQKitchen::kFries, {Fries::kContainer, Fries::kFirstPan}, Fries::kFirstPan},
        {"fries into the second pan", RQKitchen::kFries, {Fries::kContainer, Fries::kSecondPan}, Fries::kSecondPan},
        {"fries into the first box", RQKitchen::kFries,
         {Fries::kContainer, Fries::kFirstPan, kFriesDone, Fries::kFirstBox}, Fries::kFirstBox},
        {"fries into the second box", RQKitchen::kFries,
         {Fries::kContainer, Fries::kSecondPan, kFriesDone, Fries::kSecondBox}, Fries::kSecondBox},
        {"dessert 1", RQKitchen::kDrink, {Drinks::kDessert1}, Drinks::kDessert1},
        {"dessert 2", RQKitchen::kDrink, {Drinks::kDessert2}, Drinks::kDessert2},
        {"dessert 3", RQKitchen::kDrink, {Drinks::kDessert3}, Drinks::kDessert3},
        {"cups", RQKitchen::kDrink, {Drinks::kCups}, Drinks::kCups},
        {"a cup under the soda machine", RQKitchen::kDrink, {Drinks::kCups, Drinks::kSodaCup}, Drinks::kSodaCup},
        {"a cup under the juice machine", RQKitchen::kDrink, {Drinks::kCups, Drinks::kJuiceCup}, Drinks::kJuiceCup},
        {"a mug under the coffee machine", RQKitchen::kDrink, {Drinks::kCups, Drinks::kCoffeeCup}, Drinks::kCoffeeCup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startShift();
        // The grill is in view when a shift starts, so only the other two need their button. If
        // the switch failed, the points would lie on a station out of view, so the test stops
        // here.
        if (c.station != RQKitchen::kGrill) {
            const gv::Vec2 button = shift().points.stationButtons[c.station];
            tap(button);
            ASSERT_EQ(shift().floor.currentStation, c.station);
        }
        clearSelection(c.station);
        for (int code : c.taps) {
            if (code == kFriesDone) {
                // The extra second covers the 0.2 s drop into the pan before the frying steps
                // begin, so the batch is done when the box is tapped.
                env.wait(Fries::kFryingSeconds + 1);
                continue;
            }
            const gv::Vec2 point = pointOf(shift().points, c.station, code);
            // The floor would take a tap there first.
            for (int t = 0; t < RQGameViewLayer::kTableCount; ++t)
                EXPECT_FALSE(floor()->tableHitArea(t).containsPoint(point)) << "table " << t;
            // Runs over the tags from the fries button to the settings button inclusive, so these
            // tags must stay consecutive.
            for (int tag = RQGameViewLayer::kFriesButton; tag <= RQGameViewLayer::kSettingsButton; ++tag)
                EXPECT_FALSE(floor()->buttonHitArea(tag).containsPoint(point)) << "button " << tag;
            tap(point);
            env.frames(1);
        }
        const GameSnapshot::Shift after = shift();
        EXPECT_EQ(selectionAt(after, c.station), c.selected);
        // Had a tap landed on a station button, another station would now be in view.
        EXPECT_EQ(after.floor.currentStation, c.station);
    }
}

TEST_F(ShiftSnapshotTest, ASteakOnItsPlaceLiesAtThePlacesPoint) {
    startShift();
    clearSelection(RQKitchen::kGrill);
    tap(shift().points.grill[Grill::kSteakContainer]);
    tap(shift().points.grill[Grill::kLowerSteak]);
    // Taken with no wait after the tap: the steak already fills its slot, index 1 for the lower
    // place, while it is still sliding. Its position must therefore tell where the steak is, not
    // where it is going.
    const GameSnapshot::Shift sliding = shift();
    ASSERT_TRUE(sliding.steaks[1]);
    EXPECT_FALSE(sliding.steaks[0]);
    EXPECT_NE(sliding.steaks[1]->at, sliding.points.grill[Grill::kLowerSteak]) << "still on its way";

    // The 0.1 s on top of the slide makes sure it has ended before positions are compared for
    // equality.
    env.wait(RQSteak::kToStoveSeconds + 0.1);
    const GameSnapshot::Shift lying = shift();
    ASSERT_TRUE(lying.steaks[1]);
    EXPECT_EQ(lying.steaks[1]->at, lying.points.grill[Grill::kLowerSteak]);
    EXPECT_EQ(lying.steaks[1]->at.x, lying.points.steakGrill.x);
    EXPECT_TRUE(lying.steaks[1]->members.isActionDown);
    EXPECT_TRUE(lying.grill.hasSecondSteak);
}

TEST_F(ShiftSnapshotTest, EachShiftsFloorIsToldFromTheNext) {
    // The second floor is built after the first is gone, so it may well take its memory.
    startShift();
    const unsigned first = shift().floorSerial;
    // Replaces the floor's scene with the opening screen, and the two frames let the change take
    // place; the missing shift then shows that the first floor is gone before the second is built.
    env.run(RQOpeningView::scene());
    env.frames(2);
    EXPECT_FALSE(GameSnapshot::take().shift);
    startShift();
    EXPECT_NE(shift().floorSerial, first);
    EXPECT_NE(shift().floorSerial, 0u);
}

}  // namespace
