// The drink and dessert station: what taps select, how the four machines fill their cups in
// single-precision steps, what the floor's questions answer, and sending drinks and desserts.
#include <sstream>

#include "StationFixture.h"
#include "stations/RQGameViewDrinkLayer.h"

namespace {

using DrinkLayer = RQGameViewDrinkLayer;
// These codes share one number range with the desserts: getHighLightType() returns 1 to 3 for a
// dessert, 0 for no selection, or one of these. The four cup codes also choose the machine, bar or
// cup in the station's calls.
constexpr int kCups = DrinkLayer::kCups, kCoffee = DrinkLayer::kCoffeeCup, kMilk = DrinkLayer::kMilkCup,
              kSoda = DrinkLayer::kSodaCup, kJuice = DrinkLayer::kJuiceCup;
using friestest::kTable;

// Drives one station through short scripts of taps, so a table row can state a whole situation as
// text. Taps follow one another with no time passing between them; the clock moves only at a "W"
// step, which is why scripts wait wherever a cup has to travel or fill first.
class DrinkStation : public friestest::StationTest<DrinkLayer> {
protected:
    // Plays taps and waits: "D1".."D3" desserts, "K" cups, "J" juice, "S" soda, "C" coffee,
    // "M" milk machine, "W<seconds>".
    void play(const std::string& script) {
        // Steps are split at white space, so an empty script plays nothing. FAIL() returns from
        // this helper but not from the test that called it: after an unknown step the rest of the
        // script is dropped and the caller's checks still run.
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step[0] == 'D') tapAt(station->getDessertPosition(step[1] - '0'));
            else if (step == "K") tapAt(station->getCupsPosition());
            else if (step == "J") tapAt(station->getMachinePosition(kJuice));
            else if (step == "S") tapAt(station->getMachinePosition(kSoda));
            else if (step == "C") tapAt(station->getMachinePosition(kCoffee));
            else if (step == "M") tapAt(station->getMachinePosition(kMilk));
            else if (step[0] == 'W') wait(std::stod(step.substr(1)));
            else FAIL() << "unknown step " << step;
        }
    }
    // Counts the pictures on show instead of asking the station for its marker, so a marker left
    // behind after the selection moved on is still noticed.
    int markers() const {
        int n = 0;
        for (const char* m : {"RQDessert1Selected.png", "RQDessert2Selected.png", "RQDessert3Selected.png",
                              "RQSelectedCups.png", "RQSelectedCup.png", "RQSelectedCup1.png"})
            n += picturesShown(m);
        return n;
    }
    int hints() const { return picturesShown("milktishi.png"); }
};

TEST_F(DrinkStation, TapsSelectAsTheStationRules) {
    struct Case {
        const char* script;
        int highLightType;
        const char* marker;  // nullptr: no marker
    };
    // A tap on a machine toggles its cup. In "K J J J" the first J places the cup and selects it
    // without a marker, the second clears the selection and the third selects it again, now with a
    // marker. The wait of 7.5 s is the 0.5 s trip to the coffee machine plus seven filling steps
    // of 1 s; after 3 s the coffee is still brewing, so M leaves it there.
    const Case cases[] = {
        {"K", kCups, "RQSelectedCups.png"},
        {"K K", 0, nullptr},
        {"D1", 1, "RQDessert1Selected.png"},
        {"D1 D3", 3, "RQDessert3Selected.png"},
        {"K D2", 2, "RQDessert2Selected.png"},
        {"D2 D2", 0, nullptr},
        {"J", 0, nullptr},                          // no cups selected: no cup placed
        {"K J", kJuice, nullptr},                   // a cup just placed: selected, no marker
        {"K J J", 0, nullptr},
        {"K J J J", kJuice, "RQSelectedCup1.png"},
        {"K S S S", kSoda, "RQSelectedCup1.png"},
        {"K C", kCoffee, nullptr},
        {"K C C C", kCoffee, "RQSelectedCup.png"},
        {"K J K J", kJuice, "RQSelectedCup1.png"},  // the cup there is selected, no second cup
        {"K C M", kCoffee, nullptr},                // a brewing coffee stays put
        {"K C W3 C C M", kCoffee, "RQSelectedCup.png"},
        {"M", 0, nullptr},
        {"K C W7.5 M", kMilk, nullptr},             // moved to the milk machine
        {"K C W7.5 M M M", kMilk, "RQSelectedCup.png"},
        {"K C W7.5 C C M", kMilk, nullptr},
        {"K C W7.5 M K M", kMilk, "RQSelectedCup.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The framework sets up one station per test, not per row. Renewing it by hand keeps cups
        // and selections of one row out of the next; without this, a second "K" would clear the
        // selection instead of making it.
        TearDown();
        SetUp();
        play(c.script);
        EXPECT_EQ(station->getHighLightType(), c.highLightType);
        gv::Sprite* marker = station->getHighLightSprite();
        // A missing marker does not mean that nothing is selected: "K J" expects kJuice with no
        // marker. The type and the marker are therefore checked separately.
        if (!c.marker) {
            EXPECT_EQ(marker, nullptr);
            EXPECT_EQ(markers(), 0);
        } else {
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(markers(), 1);
            EXPECT_EQ(marker->imageName(), c.marker);
            const int kind = c.highLightType;
            // Dessert types double as dessert numbers, so type 3 after "D1 D3" is looked up as
            // getDessertPosition(3). This works as long as the codes for cups stay above 3.
            const gv::Vec2 at = kind <= 3 ? station->getDessertPosition(kind)
                                : kind == kCups ? station->getCupsPosition()
                                                : station->getCupPosition(kind);
            EXPECT_EQ(marker->getPosition(), at);
        }
        // A juice or soda cup must show exactly one picture, empty or full. After "K J K J" both
        // sides are 1, so a second cup stacked on the first would be caught. Coffee cups are
        // outside this count: "K C" expects 0 on both sides.
        EXPECT_EQ(picturesShown("RQEmptyCup.png") + picturesShown("RQFullJuiceCup.png") +
                      picturesShown("RQFullSodaCup.png"),
                  int(station->getHasCup(kJuice)) + int(station->getHasCup(kSoda)));
    }
}

TEST_F(DrinkStation, CupsFillOnTheStepTheSinglePrecisionBarReachesFull) {
    struct Case {
        const char* name;
        const char* start;      // taps that bring the cup to its machine
        double travel;          // seconds until the filling starts
        int cup;
        float startPercent;
        // Counted in whole seconds from the start of filling. Juice is thus full 0.5 + 7 = 7.5 s
        // after the tap, and coffee with milk 0.2 + 3 = 3.2 s after its move.
        int fullStep;
        const char* fullPicture;
    };
    const Case cases[] = {
        {"juice", "K J", 0.5, kJuice, 16, 7, "RQFullJuiceCup.png"},
        {"soda", "K S", 0.5, kSoda, 16, 7, "RQFullSodaCup.png"},
        {"coffee: the 6th step gives 99.99999", "K C", 0.5, kCoffee, 0, 7, "RQFullCoffeeCup.png"},
        {"coffee with milk", "K C W7.5 M", 0.2, kMilk, 0, 3, "RQFullCoffeeWithMilkCup.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        play(c.start);
        wait(c.travel);
        gv::ProgressTimer* bar = station->getBar(c.cup);
        ASSERT_NE(bar, nullptr);
        // The bar is already there when the cup has arrived, but no step has run yet. Exact
        // comparison works because 0 and 16 have exact floating-point values.
        EXPECT_EQ(bar->getPercentage(), c.startPercent);
        EXPECT_EQ(bar->getMidpoint(), (gv::Vec2{0, 0}));
        EXPECT_EQ(bar->getBarChangeRate(), (gv::Vec2{0, 1}));

        wait(c.fullStep - 1);
        // The same bar object has to last through the whole filling, so the pointer taken at the
        // start may still be read in the checks that follow.
        ASSERT_EQ(station->getBar(c.cup), bar);
        EXPECT_FALSE(station->getIsReady(c.cup));
        // Juice climbs from 16 and must still be below 77.89 after six steps, so a step adds less
        // than about 10.32 on average. Coffee stands at 99.99999 here, and a comparison with a
        // tolerance would finish it one step early.
        EXPECT_LT(bar->getPercentage(), c.cup == kJuice || c.cup == kSoda ? 77.89473684210526 : 100.0);
        // Stops one frame of 1/60 s before the last step. The single frame after it must finish
        // the cup, which pins the change to that frame and not just to that second.
        wait(1 - 1.0 / 60);
        EXPECT_FALSE(station->getIsReady(c.cup));
        env.frames(1);
        EXPECT_TRUE(station->getIsReady(c.cup));
        EXPECT_EQ(station->getBar(c.cup), nullptr);
        EXPECT_EQ(station->getCup(c.cup)->imageName(), c.fullPicture);
        EXPECT_EQ(station->getCup(c.cup)->getPosition(), station->getCupPosition(c.cup));
    }
}

TEST_F(DrinkStation, FourMachinesFillAtOnceWithAPouringSoundEach) {
    // At 7.5 s the first three cups are full, so C can select the coffee and M can move it, which
    // frees the coffee machine for another cup.
    play("K C K J K S W7.5 C M");
    EXPECT_TRUE(station->getIsReady(kJuice) && station->getIsReady(kSoda));
    EXPECT_FALSE(station->getHasCup(kCoffee));
    play("K C");
    // The milk needs 3.2 s and is done by now, while the new coffee needs 7.5 s and is not. The
    // five sounds counted below are two coffees, a juice, a soda and the milk.
    wait(3.5);
    for (int cup : {kJuice, kSoda, kMilk}) EXPECT_TRUE(station->getIsReady(cup)) << cup;
    EXPECT_FALSE(station->getIsReady(kCoffee));
    EXPECT_EQ(count(sounds(), "effect zhuangyinliao.mp3"), 5);

    TearDown();
    SetUp();
    setEffects(false);
    play("K J W1");
    // The bar shows that the juice really is filling, so the silence comes from the setting and
    // not from an idle machine.
    EXPECT_NE(station->getBar(kJuice), nullptr);
    EXPECT_EQ(count(sounds(), "zhuangyinliao.mp3"), 0);
}

TEST_F(DrinkStation, FloorQuestionsAnswerForTheSelectedFullCupOrDessert) {
    struct Case {
        const char* script;
        int drink[3];    // needToOfferDrink(1 soda, 2 juice, 3 coffee)
        bool dessert[3];
        int hints;
    };
    const Case cases[] = {
        {"", {0, 0, 0}, {false, false, false}, 0},
        {"K J W3", {0, 0, 0}, {false, false, false}, 0},  // still filling
        {"K J W8", {0, 1, 0}, {false, false, false}, 0},
        {"K S W8", {1, 0, 0}, {false, false, false}, 0},
        {"K S W8 S", {0, 0, 0}, {false, false, false}, 0},  // full, but not selected
        {"K C W8", {0, 0, 0}, {false, false, false}, 1},  // plain coffee: the milk hint
        {"K C W3", {0, 0, 0}, {false, false, false}, 0},
        {"K C W8 M W4", {0, 0, 1}, {false, false, false}, 0},
        {"D2", {0, 0, 0}, {false, true, false}, 0},
        {"K J W8 D3", {0, 0, 0}, {false, false, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TearDown();
        SetUp();
        play(c.script);
        // Read before the questions and compared after them, because asking must leave the
        // selection alone even when it puts up a milk hint.
        const int selected = station->getHighLightType();
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(station->needToOfferDrink(n), c.drink[n - 1]) << "drink " << n;
            EXPECT_EQ(station->needToOfferDessert(n), c.dessert[n - 1]) << "dessert " << n;
        }
        // Numbers just outside 1 to 3 get a plain refusal and add no hint: the count below must
        // still be the one caused by asking for drink 3.
        EXPECT_EQ(station->needToOfferDrink(0), 0);
        EXPECT_FALSE(station->needToOfferDessert(4));
        EXPECT_EQ(hints(), c.hints);
        EXPECT_EQ(station->getHighLightType(), selected);
    }
}

TEST_F(DrinkStation, EachRefusedPlainCoffeeShowsOneMoreMilkHintForFiveSeconds) {
    play("K C W8");
    sounds();
    EXPECT_EQ(station->needToOfferDrink(3), 0);
    wait(1);
    EXPECT_EQ(station->needToOfferDrink(3), 0);
    EXPECT_EQ(hints(), 2);
    EXPECT_EQ(count(sounds(), "effect foodBack.mp3"), 2);
    EXPECT_TRUE(station->getIsReady(kCoffee));
    // The hints run on separate clocks. The first appeared at 0 s and goes at 5 s, the second
    // appeared at 1 s and goes at 6 s, so one is left now.
    wait(4);
    EXPECT_EQ(hints(), 1);
    wait(1);
    EXPECT_EQ(hints(), 0);
}

TEST_F(DrinkStation, ASentDrinkLeavesItsMachineAndClearsWhateverIsSelectedOnArrival) {
    struct Case {
        const char* make;
        const char* again;  // taps that bring a new cup to the machine
        int drinkNumber;
        int cup;
    };
    const Case cases[] = {
        {"K S W8", "K S", 1, kSoda},
        {"K J W8", "K J", 2, kJuice},
        {"K C W8 M W4", "K C W7.5 M", 3, kMilk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        TearDown();
        SetUp();
        play(c.make);
        ASSERT_EQ(station->needToOfferDrink(c.drinkNumber), 1);
        // The station lets go of the cup on arrival; this reference keeps the sprite alive so that
        // its final position can still be read.
        gv::RefPtr<gv::Sprite> cup = station->getCup(c.cup);  // held to see where it went
        // The floor sends by drink number.
        if (c.drinkNumber == 1) station->sodaGoToCustomer(kTable);
        else if (c.drinkNumber == 2) station->juiceGoToCustomer(kTable);
        else station->coffeeWithMilkGoToCustomer(kTable);
        // On its way the cup is not offered again, so no second table pays for it.
        EXPECT_EQ(station->needToOfferDrink(c.drinkNumber), 0);
        EXPECT_TRUE(station->getHasCup(c.cup));  // no new cup at the machine meanwhile
        // Half of the 0.5 s flight has passed when the dessert is selected. The arrival 0.25 s
        // later clears that selection too, although it has nothing to do with the drink.
        play("W0.25 D1");
        EXPECT_EQ(station->getHighLightType(), 1);
        wait(0.25);
        EXPECT_EQ(cup->getPosition(), kTable);
        EXPECT_EQ(station->getCup(c.cup), nullptr);
        EXPECT_FALSE(station->getHasCup(c.cup));
        EXPECT_FALSE(station->getIsReady(c.cup));
        EXPECT_EQ(station->getHighLightType(), 0);
        EXPECT_EQ(markers(), 0);
        // A new cup can be placed only if the arrival really freed the machine. The milk machine
        // is reached through a full coffee, hence the longer script for it.
        play(c.again);
        EXPECT_TRUE(station->getHasCup(c.cup));
    }
}

TEST_F(DrinkStation, DessertsNeverRunOut) {
    const gv::Vec2 on = station->getDessertPosition(2);
    // All three servings use the same station, so anything the first one used up would make a
    // later one fail. A dessert clears the selection as soon as it is sent, whereas a drink does
    // so on arrival.
    for (int serving = 0; serving < 3; ++serving) {
        play("D2");
        ASSERT_TRUE(station->needToOfferDessert(2));
        station->dessertGoToCustomer(kTable);
        EXPECT_EQ(station->getHighLightType(), 0);
        EXPECT_EQ(markers(), 0);
        EXPECT_EQ(picturesShown("RQHamburgLayerDessert2.png"), 2);  // on its saucer and flying
        wait(0.5);
        EXPECT_EQ(picturesShown("RQHamburgLayerDessert2.png"), 1);
    }
    EXPECT_EQ(station->getDessertPosition(2), on);
}

TEST_F(DrinkStation, OutOfViewItIgnoresTapsKeepsFillingAndShowsTheResult) {
    play("K J");
    station->removeFocus();
    station->setIsRunInBackground(true);
    EXPECT_EQ(markers(), 0);
    play("K S D1 J");
    EXPECT_EQ(station->getHighLightType(), 0);
    EXPECT_FALSE(station->getHasCup(kSoda));

    // Longer than the 7.5 s a juice takes from tap to full, so the cup has to finish while the
    // station is out of view.
    wait(8);
    station->setIsRunInBackground(false);
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), kCups);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQSelectedCups.png");
    EXPECT_TRUE(station->getIsReady(kJuice));
    EXPECT_EQ(station->getCup(kJuice)->imageName(), "RQFullJuiceCup.png");

    // getFocus() selects the cups when nothing is selected, but it must not replace a choice the
    // player has already made.
    play("D3");
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), 3);

    // With this tag the station ignores taps. Otherwise D3 would clear the selection and K J would
    // move it to a new juice cup.
    station->setBackTag(2);
    play("D3 K J");
    EXPECT_EQ(station->getHighLightType(), 3);
}

}  // namespace
