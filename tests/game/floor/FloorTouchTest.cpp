// The floor's taps: table areas, station buttons on release, the settings corner, the back key.
#include <nlohmann/json.hpp>

#include "FloorFixture.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

using floortest::FloorTest;
using floortest::kLeftmost;

namespace {

using FloorTouchTest = FloorTest;

// Sends taps to the floor and checks which of its areas takes them: tables, station buttons, the
// settings corner and the back key. Tests work out their points from the positions and boxes of
// the floor's own children, found by tag: 0 to 2 for the station buttons and 6 + table for the
// cloths. The misses at the table are tried before the hit, because the serving tag keeps its last
// value and would hide a wrong one. Points lie close to either side of an edge, so a small shift
// of an area shows up.
TEST_F(FloorTouchTest, TableAreaReaches171UpFromTheClothsBottom) {
    RQGameViewLayer* f = startShift(0, 0);
    ASSERT_TRUE(waitSeated(kLeftmost));
    const gv::Rect cloth = f->getChildByTag(6 + kLeftmost)->boundingBox();
    ASSERT_LT(cloth.size.height, 171) << "the area must reach above the cloth itself";

    tap({cloth.minX() + 1, cloth.minY() + 172});
    EXPECT_EQ(f->getServingCustomerTag(), 0) << "above the area";
    tap({cloth.maxX() + 1, cloth.minY() + 10});
    EXPECT_EQ(f->getServingCustomerTag(), 0) << "beside the area";
    tap({cloth.minX() + 1, cloth.minY() + 170});
    EXPECT_EQ(f->getServingCustomerTag(), 10 + kLeftmost) << "over the seated customer";

    // A free table takes no tap.
    const gv::Rect free = f->getChildByTag(6 + 0)->boundingBox();
    ASSERT_TRUE(f->isTableFree(0));
    tap({free.midX(), free.midY()});
    EXPECT_EQ(f->getServingCustomerTag(), 10 + kLeftmost);
}

TEST_F(FloorTouchTest, StationButtonsActOnReleaseInsideTheSameButton) {
    RQGameViewLayer* f = startShift();
    const gv::Vec2 fries = f->getChildByTag(0)->getPosition();
    const gv::Vec2 drink = f->getChildByTag(1)->getPosition();
    const gv::Vec2 grill = f->getChildByTag(2)->getPosition();
    ASSERT_NE(f->getFriesStation(), nullptr);
    ASSERT_NE(f->getGrillStation(), nullptr);
    // A station out of use is parked one screen height below, at -480, and the one in use stands
    // at 0.
    EXPECT_FLOAT_EQ(f->getFriesStation()->getPositionY(), -480);
    EXPECT_FLOAT_EQ(f->getDrinkStation()->getPositionY(), -480);

    touchDown(fries);
    // Station 2 is up when the shift starts, and the press alone must not change that.
    EXPECT_EQ(f->getCurrentStation(), 2) << "nothing on press";
    touchUp(fries);
    EXPECT_EQ(f->getCurrentStation(), 0);
    EXPECT_FLOAT_EQ(f->getFriesStation()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(f->getGrillStation()->getPositionY(), -480);
    // The station left behind keeps running in the background, and the flag changes over together
    // with the position.
    EXPECT_FALSE(f->getFriesStation()->getIsRunInBackground());
    EXPECT_TRUE(f->getGrillStation()->getIsRunInBackground());
    EXPECT_EQ(f->getChildByTag(0)->imageName(), "RQGameViewMenuChipsSelected.png");
    EXPECT_EQ(f->getChildByTag(2)->imageName(), "RQGameViewMenuHamburg.png");

    touchDown(drink);
    touchUp({drink.x + 300, drink.y});
    EXPECT_EQ(f->getCurrentStation(), 0) << "slid off the button";

    // Press and release both hit a button, but not the same one, so neither station opens.
    touchDown(drink);
    touchUp(grill);
    EXPECT_EQ(f->getCurrentStation(), 0) << "lifted on another button";

    touchDown(fries);
    touchUp(fries);
    EXPECT_EQ(f->getCurrentStation(), 0) << "the station shown already";
    EXPECT_FLOAT_EQ(f->getFriesStation()->getPositionY(), 0);

    tap(grill);
    EXPECT_EQ(f->getCurrentStation(), 2);
    EXPECT_FLOAT_EQ(f->getGrillStation()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(f->getFriesStation()->getPositionY(), -480);
    EXPECT_TRUE(f->getFriesStation()->getIsRunInBackground());
}

TEST_F(FloorTouchTest, SettingsCornerOpensThePauseMenuEdgesIncluded) {
    struct Case {
        gv::Vec2 at;
        bool opens;
    };
    // The corner's bottom strip lies inside the rightmost table's area, and tables come first.
    const gv::Rect table0 = startShift()->tableHitArea(0);
    // The lower edge case uses y = 380, or half a unit above the table's area if that reaches
    // higher, because there the table would take the tap.
    const float above = std::max(380.0f, table0.maxY() + 0.5f);
    // The points at 700, 800 and 480 lie on the edges and must open the menu; 699.5 and 480.5 are
    // half a unit outside.
    const Case cases[] = {
        {{700, 450}, true},  {{800, 480}, true},  {{700, 480}, true},      {{800, above}, true},
        {{750, 430}, true},  {{699.5f, 450}, false}, {{750, 480.5f}, false}, {{650, 450}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // An opened menu pauses the floor, so each case needs a fresh shift.
        RQGameViewLayer* f = startShift();
        // Drops the sounds made at the start, so the stop checked below comes from the tap.
        journalLines();
        tap(c.at);
        EXPECT_EQ(hasChildOfClass(f, "RQGameMenu"), c.opens);
        EXPECT_EQ(f->isPaused(), c.opens);
        EXPECT_EQ(contains(journalLines(), "effects stop all"), c.opens);
    }
    // Pressed in the corner and lifted outside it: nothing.
    RQGameViewLayer* f = startShift();
    touchDown({750, 430});
    touchUp({600, 430});
    EXPECT_FALSE(hasChildOfClass(f, "RQGameMenu"));
}

TEST_F(FloorTouchTest, BackKeyOpensThePauseMenuAndStopsTheShiftClock) {
    RQGameViewLayer* f = startShift();
    gv::Log::instance().take();
    // Gets the clock going first, so that the later check shows it stopped rather than never
    // started.
    env.wait(2);
    const float elapsed = f->getElapsedTime();
    gv::Director::instance().backKey();
    const auto log = gv::Log::instance().take();
    EXPECT_NE(std::find(log.begin(), log.end(), "Android- KeyBackClicked!"), log.end());
    EXPECT_TRUE(hasChildOfClass(f, "RQGameMenu"));
    env.wait(10);
    EXPECT_FLOAT_EQ(f->getElapsedTime(), elapsed);
}

}  // namespace
