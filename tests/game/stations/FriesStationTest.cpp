// The fries station: what a series of taps selects, how fries move from the container through
// a pan into a box and out to a customer, and what the station does out of view.
#include <sstream>

#include "StationFixture.h"
#include "stations/RQChips.h"
#include "stations/RQGameViewChipsLayer.h"

namespace {

using ChipsLayer = RQGameViewChipsLayer;

constexpr const char* kFriesMarker = "RQChipsLayerChipsSelected.png";
constexpr const char* kBoxMarker = "RQChipsLayerBoxWithChipsSelected.png";
// A box's picture lags behind its state: getIsBoxFull() turns true at the tap, while the picture
// changes when the fries land. Tests compare these two names to tell the moments apart.
constexpr const char* kEmptyBox = "RQChipsLayerBox.png";
constexpr const char* kFullBox = "RQChipsLayerBoxWithChips.png";
using friestest::kTable;

class FriesStation : public friestest::StationTest<ChipsLayer> {
protected:
    // Plays taps and waits: "C" container, "P1"/"P2" pans, "B1"/"B2" boxes, "W<seconds>".
    void play(const std::string& script) {
        // An empty script is valid and leaves the station as it is. An unknown step ends this
        // helper only, and the calling test goes on.
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step == "C") tapAt(station->getChipsContainerPosition());
            else if (step == "P1" || step == "P2") tapAt(station->getPanPosition(step[1] - '0'));
            else if (step == "B1" || step == "B2") tapAt(station->getCushionPosition(step[1] - '0'));
            else if (step[0] == 'W') wait(std::stod(step.substr(1)));
            else FAIL() << "unknown step " << step;
        }
    }
    int markers() const { return picturesShown(kFriesMarker) + picturesShown(kBoxMarker); }
    // A full box on the first cushion, the container selected again.
    void fillFirstBox() { play("C P1 W16.3 B1 W0.5 C"); }
};

TEST_F(FriesStation, TapsSelectAsTheStationRules) {
    const gv::Vec2 raised{0, 20};
    struct Case {
        const char* script;
        int highLightType;
        const char* marker;  // nullptr: no marker
        int markerAt;        // 0 container, 1/2 pan, 3 pan raised, 6/7 box
    };
    // Types are 1 for the container, 2 and 3 for the pans, 6 and 7 for the boxes. In "C P1 W16.3
    // B1 W1 C P2 B1" the first batch fills box 1 and a second one starts in pan 2, which is then
    // selected. As those fries are still raw, the last tap selects the full box, giving 6.
    const Case cases[] = {
        {"C", 1, kFriesMarker, 0},
        {"C C", 0, nullptr, 0},
        {"P1", 0, nullptr, 0},                        // an empty pan with nothing selected
        {"C P1", 2, kFriesMarker, 1},                 // a batch drops in and stays selected
        {"C P2", 3, kFriesMarker, 2},
        {"C P1 W0.2 C P1", 2, kFriesMarker, 1},       // a busy pan is selected, no second batch
        {"C P1 P1", 0, nullptr, 0},
        {"C P1 B1", 2, kFriesMarker, 1},              // frying fries do not go into a box
        {"C B1", 1, kFriesMarker, 0},                 // an empty box is not selectable
        {"B2", 0, nullptr, 0},
        {"C P1 W16.3", 2, kFriesMarker, 3},           // the marker rises with the fries
        {"C P1 W16.3 P1 P1", 2, kFriesMarker, 3},
        {"C P1 W16.3 B1", 6, kBoxMarker, 6},
        {"C P2 W16.3 B2", 7, kBoxMarker, 7},
        {"C P2 W16.3 B1", 6, kBoxMarker, 6},
        {"C P1 W16.3 B1 B1", 0, nullptr, 0},
        {"C P1 W16.3 B1 W1 C P2 B1", 6, kBoxMarker, 6},  // pan selected, full box: the box
        {"C P1 W16.3 B1 W1 C B1", 6, kBoxMarker, 6},     // anything else selected, full box
        {"C P1 W16.3 B1 W1 B2", 6, kBoxMarker, 6},       // an empty box leaves the selection
        {"C P1 W16.3 B1 W1 B2 C", 1, kFriesMarker, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every row needs a cold station: a full box or a busy pan from the row before would
        // change what the same taps select.
        TearDown();
        SetUp();
        play(c.script);
        EXPECT_EQ(station->getHighLightType(), c.highLightType);
        gv::Sprite* marker = station->getHighLightSprite();
        if (!c.marker) {
            EXPECT_EQ(marker, nullptr);
            // Looks for marker pictures as well as the pointer, since a forgotten marker could
            // stay on screen after the station has dropped its reference.
            EXPECT_EQ(markers(), 0);
            continue;
        }
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(markers(), 1);
        EXPECT_EQ(marker->imageName(), c.marker);
        gv::Vec2 expected;
        switch (c.markerAt) {
            case 0: expected = station->getChipsContainerPosition(); break;
            case 1: case 2: expected = station->getPanPosition(c.markerAt); break;
            // The pan number is read from the script itself: index 3 of "C P1 W16.3" is '1'. Rows
            // that use markerAt 3 must therefore begin with "C P" and a digit.
            case 3: expected = station->getPanPosition(c.script[3] - '0') + raised; break;
            // Maps 6 and 7 to boxes 1 and 2.
            default: expected = station->getBoxPosition(c.markerAt - 5); break;
        }
        EXPECT_EQ(marker->getPosition(), expected);
        // A tap on a busy pan must not drop a second batch: "C P1 W0.2 C P1" would leave two here.
        // Rows without a marker have already left the loop body and skip this check.
        EXPECT_LE(childrenOfClass<RQChips>(), 1);
    }
}

TEST_F(FriesStation, BasketSinksWithTheFriesAndRisesWhenTheyAreDone) {
    // Taken before the first tap, while the basket is still up, because both later positions are
    // measured against it.
    const gv::Vec2 up = station->getBasketPosition(1);
    play("C P1 W0.2");
    EXPECT_EQ(station->getBasket(1)->getPosition(), (up + gv::Vec2{0, -20}));
    RQChips* chips = station->getChips(1);
    ASSERT_NE(chips, nullptr);
    // Brings the time to 16.2 s, when the fries are done but the basket has yet to finish rising.
    // The next 0.1 s completes that, and basket and fries must end at their raised places
    // together.
    play("W16");
    EXPECT_TRUE(chips->getChipsHasCooked());
    wait(0.1);
    EXPECT_EQ(station->getBasket(1)->getPosition(), up);
    EXPECT_EQ(chips->getPortraitPos(), station->getPanPosition(1) + gv::Vec2(0, 20));
}

TEST_F(FriesStation, DoneFriesFlyIntoTheBoxFromEitherPan) {
    struct Case {
        int pan, box;
        double seconds;  // the first pan lies further from the boxes
    };
    for (const Case c : {Case{1, 1, 0.3}, Case{1, 2, 0.3}, Case{2, 1, 0.2}, Case{2, 2, 0.2}}) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " box " << c.box);
        TearDown();
        SetUp();
        play("C P" + std::to_string(c.pan) + " W16.3 B" + std::to_string(c.box));
        // The tap settles the state at once: the box counts as full and the pan is free although
        // the fries are still in the air. The batch object is gone by then, and getChipsToBox()
        // gives what is flying.
        EXPECT_TRUE(station->getIsBoxFull(c.box));
        EXPECT_FALSE(station->getIsPanBusy(c.pan));
        EXPECT_EQ(station->getChips(c.pan), nullptr);
        EXPECT_EQ(childrenOfClass<RQChips>(), 0);
        ASSERT_NE(station->getChipsToBox(c.box), nullptr);

        // One frame short of the landing the box must still look empty. The next frame has to swap
        // the picture and drop the flying fries.
        wait(c.seconds - 1.0 / 60);
        EXPECT_EQ(station->getBox(c.box)->imageName(), kEmptyBox);
        wait(1.0 / 60);
        EXPECT_EQ(station->getBox(c.box)->imageName(), kFullBox);
        EXPECT_EQ(station->getChipsToBox(c.box), nullptr);
        // 3 - box names the other box, 2 for 1 and 1 for 2, which must be untouched.
        EXPECT_FALSE(station->getIsBoxFull(3 - c.box));
    }
}

TEST_F(FriesStation, TwoBoxesAndTwoBatchesAtOnceEachServedOnItsOwn) {
    // Pan 2 was tapped last and is still selected when the fries are done, so B1 takes its batch.
    // P1 then selects the first pan for B2. The half-second waits outlast either flight, and the
    // final taps refill both pans.
    play("C P1 C P2 W16.3 B1 W0.5 P1 B2 W0.5 C P1 C P2");
    EXPECT_TRUE(station->getIsBoxFull(1));
    EXPECT_TRUE(station->getIsBoxFull(2));
    EXPECT_TRUE(station->getIsPanBusy(1));
    EXPECT_TRUE(station->getIsPanBusy(2));

    play("B2");
    ASSERT_TRUE(station->needToOfferChips());
    station->chipsGoToCustomer(kTable);
    // Serving acts on the selected box, so only the second one empties. It does so when sent,
    // without waiting for the delivery to arrive.
    EXPECT_FALSE(station->getIsBoxFull(2));
    EXPECT_TRUE(station->getIsBoxFull(1));
    EXPECT_EQ(station->getBox(2)->imageName(), kEmptyBox);
    EXPECT_EQ(station->getBox(1)->imageName(), kFullBox);
    EXPECT_EQ(station->getHighLightType(), 0);
}

TEST_F(FriesStation, ServingAskedWithoutASelectedFullBoxChangesNothing) {
    fillFirstBox();
    // The scripts build on one another. The container is selected at first, "C" clears that, and
    // then neither the empty pan nor the empty box can be selected, so the expected types run 1,
    // 0, 0, 0.
    for (const std::string script : {"", "C", "P1", "B2"}) {
        SCOPED_TRACE(script);
        play(script);
        const int selected = station->getHighLightType();
        EXPECT_FALSE(station->needToOfferChips());
        EXPECT_EQ(station->getHighLightType(), selected);
        EXPECT_TRUE(station->getIsBoxFull(1));
    }
}

TEST_F(FriesStation, ABoxServedWhileItsFriesStillFlyInSendsOneBoxAndLeavesAnEmptyOne) {
    play("C P1 W16.3 B1 W0.1");
    ASSERT_NE(station->getChipsToBox(1), nullptr);
    // This question also changes something: it ends the flight that is 0.1 s under way and removes
    // the flying fries, so the box can leave as a full one.
    ASSERT_TRUE(station->needToOfferChips());
    EXPECT_EQ(station->getChipsToBox(1), nullptr);
    EXPECT_EQ(picturesShown("RQChipsLayerChips.png"), 0);

    station->chipsGoToCustomer(kTable);
    EXPECT_FALSE(station->getOfferHasDown());
    EXPECT_EQ(picturesShown(kFullBox), 1);  // the one flying to the table
    EXPECT_EQ(station->getHighLightType(), 0);
    EXPECT_EQ(station->getHighLightSprite(), nullptr);

    // The interrupted landing must not fill the box afterwards, or a second portion would appear
    // from nowhere. Another 0.2 s completes the 0.5 s trip to the table.
    wait(0.3);  // when the fries would have landed in the box
    EXPECT_EQ(station->getBox(1)->imageName(), kEmptyBox);
    EXPECT_FALSE(station->getIsBoxFull(1));
    wait(0.2);
    EXPECT_EQ(picturesShown(kFullBox), 0);
    EXPECT_TRUE(station->getOfferHasDown());
}

TEST_F(FriesStation, WhileABoxIsOnItsWayDoneFriesStayInThePan) {
    play("C P2 W16.3 B1 W0.5 C P1 W16.3 B1");  // box 1 full and selected, pan 1 done
    ASSERT_TRUE(station->needToOfferChips());
    station->chipsGoToCustomer(kTable);
    // P1 may still select the pan during the delivery, but the tap on a box moves nothing, not
    // even into box 2, which was empty all along. The same B2 tap works once the delivery has
    // arrived.
    play("P1 B1");
    EXPECT_EQ(station->getHighLightType(), 2);
    EXPECT_TRUE(station->getIsPanBusy(1));
    play("B2");
    EXPECT_EQ(station->getHighLightType(), 2);
    EXPECT_FALSE(station->getIsBoxFull(2));

    wait(0.5);  // the box has arrived
    play("B2");
    EXPECT_EQ(station->getHighLightType(), 7);
    EXPECT_TRUE(station->getIsBoxFull(2));
}

TEST_F(FriesStation, OutOfViewItIgnoresTapsKeepsFryingAndShowsTheResult) {
    play("C P1");
    station->removeFocus();
    station->setIsRunInBackground(true);
    EXPECT_EQ(station->getHighLightType(), 0);
    EXPECT_EQ(markers(), 0);
    play("C P2 C");
    EXPECT_EQ(station->getHighLightType(), 0);
    EXPECT_FALSE(station->getIsPanBusy(2));

    // More than the 16.3 s a batch needs, so the fries finish out of view. Getting the focus then
    // selects the container, as nothing else was selected.
    wait(17);
    station->setIsRunInBackground(false);
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), 1);
    ASSERT_NE(station->getChips(1), nullptr);
    EXPECT_TRUE(station->getChips(1)->getChipsHasCooked());
    play("P1 B1");
    EXPECT_EQ(station->getHighLightType(), 6);

    // The focus keeps a selection the player made.
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), 6);
}

TEST_F(FriesStation, DisplayOnlyStationTakesNoTaps) {
    station->setBackTag(2);
    // On a station that takes taps this script would start a batch in pan 1 and end with box 1
    // selected, so type 0 and an idle pan show that the taps were ignored.
    play("C P1 W17 P1 B1");
    EXPECT_EQ(station->getHighLightType(), 0);
    EXPECT_FALSE(station->getIsPanBusy(1));
}

TEST_F(FriesStation, SmokePuffsAfterEachRestartEvenAfterAStop) {
    gv::ParticleSmoke* first = station->getSmoke(1);
    gv::ParticleSmoke* second = station->getSmoke(2);
    ASSERT_TRUE(first && second);
    station->stopParticalSystem();
    EXPECT_FALSE(first->isActive() || second->isActive());
    // After the restart at 5 s the first smoke runs for less than 1 s more than its start and the
    // second for up to 2 s, so the checks at 6 s and 7 s see them end one after the other.
    wait(5);  // the repeat restarts both, the stop lasts at most until then
    EXPECT_TRUE(first->isActive() && second->isActive());
    wait(1);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    wait(1);
    EXPECT_FALSE(second->isActive());
    // Resuming starts both at once, without waiting for the next 5 s repeat.
    station->resumeParticalSystem();
    EXPECT_TRUE(first->isActive() && second->isActive());
}

}  // namespace
