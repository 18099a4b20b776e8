// The station's answers to the floor's questions, and dishes sent to a table, brought back or
// thrown away (the station on its own; the floor's side is in GrillFloorTest).
#include <limits>

#include "Dump.h"
#include "GameMembers.h"
#include "GrillFixture.h"
#include "stations/Counter.h"

namespace grilltest {
namespace {

class ServingTest : public StationTest {
protected:
    // Builds a stack on saucer 11: a done steak comes from the grill (cooked beforehand when
    // the stack has any), 8 is a raw steak from the steak container.
    void buildBurger(const std::vector<int>& layers) {
        // Both grill places are cooked even if the stack needs a single steak.
        if (std::count(layers.begin(), layers.end(), H::kDoneSteak) > 0) cookBothDone();
        // The first done steak comes from the upper place and any later one from the lower, so a
        // stack can hold two at most; a third would find its place empty.
        int nextPlace = H::kUpperSteak;
        for (int code : layers) {
            if (code == H::kDoneSteak) {
                addLayer(H::kHamburgContainer, code, nextPlace);
                nextPlace = H::kLowerSteak;
            } else if (code == H::kRawSteak) {
                addLayer(H::kHamburgContainer, H::kSteakContainer);
            } else {
                addLayer(H::kHamburgContainer, code);
            }
        }
        // The questions and the sending methods work on the selected dish, so the helper promises
        // a selected saucer as well as the right layers. A failure here ends the helper but not
        // the test that called it.
        ASSERT_EQ(station->getBurgerList(H::kHamburgContainer), layers);
        ASSERT_EQ(station->getHighLightType(), H::kHamburgContainer);
    }
    int hints(const char* picture) const { return childrenShowing(station, picture); }
    std::vector<std::string> effects() { return effectsIn(gv::Audio::instance().takeJournal()); }
};

// A counter that writes down what it hears, in order.
Counter writingDown(std::vector<std::string>& heard) {
    // The callbacks hold a reference to the caller's vector, so that vector must live for as long
    // as the station may still call them.
    Counter counter;
    counter.dishLanded = [&heard](DishFamily family) {
        // The family is written as its number; a burger shows up as "dish 1".
        heard.push_back("dish " + std::to_string(static_cast<int>(family)));
    };
    counter.trashReachedCan = [&heard] { heard.push_back("can"); };
    counter.materialWasted = [&heard](int index) { heard.push_back("waste " + std::to_string(index)); };
    return counter;
}

struct BurgerCase {
    std::vector<int> layers;  // bottom to top
    // Recipes count from 1: steak alone between the buns is 1, with lettuce 2, with layer 15
    // instead 3, and lettuce between two steaks 4.
    int burgerNo;
    // 1 for a match, 0 for a burger that is not the one asked for.
    int answer;
    int rareHints;
};

// Unlike a hot dog, a burger has to match in order too: the same four layers pass as recipe 2 with
// the steak under the lettuce and fail with the lettuce under the steak.
TEST_F(ServingTest, BurgerMustMatchItsRecipeLayerByLayer) {
    using V = std::vector<int>;
    const BurgerCase cases[] = {
        {V{16, 10, 13}, 1, 1, 0},
        {V{16, 10, 14, 13}, 2, 1, 0},
        {V{16, 10, 15, 13}, 3, 1, 0},
        {V{16, 10, 14, 10, 13}, 4, 1, 0},
        {V{16, 14, 10, 13}, 2, 0, 0},  // lettuce under the steak
        {V{13, 10, 16}, 1, 0, 0},      // upside down
        {V{16, 10, 13}, 2, 0, 0},
        {V{16, 10, 14, 13}, 1, 0, 0},
        {V{16, 10, 15, 13}, 2, 0, 0},
        {V{16, 8, 13}, 1, 0, 1},  // raw steak: wrong, with a hint
    };
    for (const BurgerCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.layers) + " asked " + std::to_string(c.burgerNo));
        // A hint stays on screen for seconds, so without a new station it would be counted again
        // in the next case.
        freshStation();
        buildBurger(c.layers);
        // The question itself raises the hint, so it has to come before the count.
        EXPECT_EQ(station->needToOfferHamburg(c.burgerNo), c.answer);
        EXPECT_EQ(hints("rare.png"), c.rareHints);
        EXPECT_EQ(station->needToOfferHotDog(1), -1) << "a burger is no hot dog";
    }
}

// Separates "no dish to judge" (-1) from "a dish, but the wrong one" (0). The two buns give -1
// while the upper one is in the air and 0 as soon as it has landed.
TEST_F(ServingTest, NothingToOfferWithoutASelectedDishOrWhileSomethingMoves) {
    EXPECT_EQ(station->needToOfferHamburg(1), -1) << "steak container selected";
    tapItem(H::kSteakContainer);
    EXPECT_EQ(station->needToOfferHamburg(1), -1) << "nothing selected";

    addLayer(H::kHamburgContainer, H::kBreadBottom);
    // Two plain taps followed at once by the question, so that the bun is caught in mid-flight.
    tapItem(H::kBreadTop);
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->needToOfferHamburg(1), -1) << "the top bun is still flying";
    waitIdle();
    EXPECT_EQ(station->needToOfferHamburg(1), 0);

    station->hamburgGoToCustomerAndBack({300, 300});
    EXPECT_EQ(station->needToOfferHamburg(1), -1) << "on its way to the table";
}

// Covers the hint's place, its lifetime and which steak decides it. Each question adds a picture
// of its own, so asking twice leaves two on screen.
TEST_F(ServingTest, RawOrBurntSteakRaisesAHintOnEveryQuestion) {
    buildBurger({H::kBreadBottom, H::kRawSteak});
    EXPECT_EQ(station->needToOfferHamburg(1), 0);
    gv::Node* hint = nullptr;
    for (gv::Node* n : station->getChildren())
        if (n->imageName() == "rare.png") hint = n;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), station->getContainerPosition(H::kHamburgContainer) + gv::Vec2(80, 80));
    EXPECT_EQ(hint->getZOrder(), 5);
    EXPECT_EQ(station->needToOfferHamburg(2), 0);
    EXPECT_EQ(hints("rare.png"), 2);

    // The waits add up to 2.9, 3.9 and 5.1 seconds: still solid before the 3-second mark, partly
    // faded inside the 2-second fade, and removed after its end.
    env.wait(2.9);
    EXPECT_EQ(hint->getOpacity(), 255);
    env.wait(1.0);
    EXPECT_LT(hint->getOpacity(), 255);
    env.wait(1.2);
    EXPECT_EQ(hints("rare.png"), 0) << "gone after 3 s and a 2 s fade";

    // Burnt steak on top of a raw one: the first one from the bottom decides.
    grillSteak(H::kUpperSteak);
    env.wait(16.5);
    addLayer(H::kHamburgContainer, H::kBurntSteak, H::kUpperSteak);
    station->needToOfferHamburg(1);
    EXPECT_EQ(hints("rare.png"), 1);
    EXPECT_EQ(hints("overdonetishi.png"), 0);

    // The raw steak on the old saucer would go on deciding the hint, so the burnt one is tested on
    // a clean station.
    freshStation();
    grillSteak(H::kUpperSteak);
    env.wait(16.5);
    addLayer(H::kHamburgContainer, H::kBreadBottom);
    addLayer(H::kHamburgContainer, H::kBurntSteak, H::kUpperSteak);
    EXPECT_EQ(station->needToOfferHamburg(1), 0);
    EXPECT_EQ(hints("overdonetishi.png"), 1);
}

// Checks the last frame before landing and the landing itself. Until then the layers stay listed
// on the saucer; on frame 30 the list, the state and the stack height are reset together and taps
// work again.
TEST_F(ServingTest, SentBurgerFliesHalfASecondAndLeavesTheSaucerEmpty) {
    buildBurger({H::kBreadBottom, H::kRawSteak, H::kBreadTop});
    const gv::Vec2 table{235, 230};
    // One offset for the whole stack keeps its shape in flight. Here it is (235, 230) - (530,
    // 51.5) = (-295, 178.5), so the steak at height 61.5 ends at 240.
    const gv::Vec2 offset = table - station->getContainerPosition(H::kHamburgContainer);
    const std::vector<gv::Node*> layers = station->getBurgerSprites(H::kHamburgContainer);
    // The station drops the layers on landing; these references keep them readable for the
    // position checks that follow.
    std::vector<gv::RefPtr<gv::Node>> keep(layers.begin(), layers.end());
    auto* steak = dynamic_cast<RQSteak*>(layers[1]);
    const gv::Vec2 bottomStart = layers[0]->getPosition();
    const gv::Vec2 steakStart = steak->getPortrait()->getPosition();

    station->hamburgGoToCustomer(table);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_EQ(station->getHighLightSprite(), nullptr);
    EXPECT_FALSE(station->getIsActionDown());
    tapItem(H::kCheese);
    EXPECT_EQ(station->getHighLightType(), H::kNothing) << "taps wait for the dish";

    env.frames(29);
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer).size(), 3u);
    env.frames(1);
    EXPECT_EQ(layers[0]->getParent(), nullptr);
    EXPECT_EQ(layers[0]->getPosition(), bottomStart + offset);
    EXPECT_EQ(steak->getPortrait()->getPosition(), steakStart + offset) << "a steak flies by its picture";
    EXPECT_TRUE(station->getBurgerList(H::kHamburgContainer).empty());
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);
    EXPECT_FLOAT_EQ(station->getStackY(H::kHamburgContainer), 51.5f);
    EXPECT_TRUE(station->getIsActionDown());
}

// Compares the top layer at the turning point and after the return. It starts at (530, 81.5), is
// at (235, 260) after 30 frames and must be back exactly where it was after 60, with the station
// busy all the way.
TEST_F(ServingTest, WrongDishGoesToTheTableAndBackAndStaysServable) {
    buildBurger({H::kBreadBottom, H::kLettuce, H::kRawSteak, H::kBreadTop});
    const std::vector<gv::Node*> layers = station->getBurgerSprites(H::kHamburgContainer);
    const gv::Vec2 top = layers[3]->getPosition();
    effects();
    station->hamburgGoToCustomerAndBack({235, 230});
    EXPECT_EQ(countOf(effects(), "foodBack.mp3"), 1);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    env.frames(30);
    EXPECT_EQ(layers[3]->getPosition(), top + (gv::Vec2(235, 230) - gv::Vec2(530, 51.5f)));
    EXPECT_FALSE(station->getIsActionDown());
    env.frames(30);
    EXPECT_EQ(layers[3]->getPosition(), top);
    EXPECT_TRUE(station->getIsActionDown());
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer).size(), 4u);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kBurger);

    // Sending the dish dropped the selection, so the saucer has to be tapped again before the
    // station answers with anything but -1.
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->needToOfferHamburg(2), 0);
}

// The dish leaves while work for its salad may still be due. Nothing of that may bring the salad
// bar back or mark the emptied saucer as a hot dog, or the next burger could not start there.
TEST_F(ServingTest, HotDogServedWhileItsSaladSettlesLeavesNothingBehind) {
    tapAt(station->getSausageContainerPosition());
    env.wait(10.05);
    for (int code : {H::kHotDogBun, H::kSausage, H::kSalad}) addLayer(H::kHotDogContainer, code);
    ASSERT_EQ(station->needToOfferHotDog(1), 1);
    station->hotDogGoToCustomer({405, 230});
    env.wait(1.5);  // past the salad's one update
    EXPECT_EQ(station->getContainerState(H::kHotDogContainer), H::kEmpty);
    EXPECT_TRUE(station->getHotDogList(H::kHotDogContainer).empty());
    EXPECT_EQ(station->getSaladBar(H::kHotDogContainer), nullptr);
    EXPECT_FALSE(station->isScheduled("saladUpdate2"));

    // The saucer takes a new dish of either kind.
    addLayer(H::kHotDogContainer, H::kBreadBottom);
    EXPECT_EQ(station->getContainerState(H::kHotDogContainer), H::kBurger);
}

// A refused request must leave no trace: no steak appears, the station stays idle and the
// selection stays. The same request is accepted once the flip has ended, which shows that only the
// flip held it back.
TEST_F(ServingTest, ThrowAwayRequestsWithNothingToThrowOrAFlippingSteakDoNothing) {
    station->collectBadMaterial();  // steak container selected
    tapItem(H::kSteakContainer);
    station->collectBadMaterial();  // nothing selected
    EXPECT_TRUE(station->getIsActionDown());
    EXPECT_EQ(childrenOfClass(station, "RQSteak"), 0);

    RQSteak* steak = grillSteak(H::kUpperSteak);
    env.wait(9);
    swipe(steak->getPortrait()->getPosition(), {20, 0});
    tapGrill(H::kUpperSteak);
    ASSERT_EQ(station->getHighLightType(), H::kUpperSteak);
    // The request is only worth making while the steak is still turning, so the test stops here if
    // the flip is already over.
    ASSERT_TRUE(steak->getIsTurnOverNow());
    station->collectBadMaterial();
    // Twice the length of a throw, so a request accepted by mistake would have emptied the place
    // by now.
    env.wait(1);
    EXPECT_EQ(steak->getParent(), station);
    EXPECT_TRUE(station->isGrillPlaceTaken(H::kUpperSteak));
    EXPECT_EQ(station->getHighLightType(), H::kUpperSteak);

    env.wait(1.5);
    station->collectBadMaterial();
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    env.wait(0.5);
    EXPECT_FALSE(station->isGrillPlaceTaken(H::kUpperSteak));
    EXPECT_EQ(childrenOfClass(station, "RQSteak"), 0);
    EXPECT_TRUE(station->getIsActionDown());
}

// The bread goes on one saucer only, so the dump must keep the two apart: one lists a burger, the
// other still has its stack height at the bare saucer.
TEST_F(ServingTest, DumpShowsTheStationsState) {
    addLayer(H::kHotDogContainer, H::kBreadBottom);
    nlohmann::json out = GameMembers::of(*station);
    EXPECT_EQ(out["highLightType"], H::kHotDogContainer);
    EXPECT_EQ(out["hotDogContainer"]["ContainerState"], H::kBurger);
    EXPECT_EQ(out["hotDogContainer"]["burger"], nlohmann::json::array({H::kBreadBottom}));
    EXPECT_EQ(out["hamburgContainer"]["stackY"], 51.5);
    EXPECT_EQ(out["backTag"], 1);
    EXPECT_EQ(out["sausages"], 0);
    EXPECT_EQ(out["hasFirstSteak"], false);
}

// The dump line is put together in the order of its members' names; it reads as the JSON
// library's own writing of what it holds, whatever the text and numbers on the screen.
TEST_F(ServingTest, TheDumpLineIsWhatTheJsonLibraryWouldWrite) {
    addLayer(H::kHotDogContainer, H::kBreadBottom);
    struct Odd {
        const char* text;
        gv::Vec2 at;
        float scale;
    };
    // Between them the rows bring quotes, line breaks, tabs, backslashes, a control character,
    // bytes that are not UTF-8, negative zero, very large and very small numbers, and values that
    // are not finite, which JSON has no number for.
    const Odd odd[] = {
        {"say \"hi\"\n\tthen \\ go", {0.1f, -0.0f}, 1e-7f},
        {"caf\xc3\xa9 \x01", {1e20f, 123456.78f}, std::numeric_limits<float>::quiet_NaN()},
        {"not UTF-8 \xff\xfe", {-3.5f, 2.0f / 3}, std::numeric_limits<float>::infinity()},
        {"", {1, 2}, 1},
    };
    for (const Odd& o : odd)
        if (gv::Label* label = gv::Label::create(o.text, "Arial", 12)) {
            label->setPosition(o.at);
            label->setScale(o.scale);
            station->addChild(label);
        }
    gv::log("a line with \"quotes\"");
    const std::string line = Dump::line();
    // With exceptions turned off, a malformed line comes back as a discarded value, so the ASSERT
    // can show how the line begins.
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line.substr(0, 200);
    // The library keeps an object's members sorted by name, so the texts agree only if the dump
    // writes its members in that order, without spaces and with the same escapes and digits.
    EXPECT_EQ(line, parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // Guards against a dump that agrees merely because it holds almost nothing.
    EXPECT_GT(parsed["nodes"].size(), 20u);
}

// Both halves share one list, so it also proves the order across events: a dish is reported on
// frame 30 of its flight, and a throw reports the can first and then one material per layer.
TEST_F(ServingTest, ItsCounterHearsEachDishAsItLandsAndEachThrownMaterialAfterTheCan) {
    std::vector<std::string> heard;
    station->setCounter(writingDown(heard));
    buildBurger({H::kBreadBottom, H::kRawSteak, H::kBreadTop});
    station->hamburgGoToCustomer({235, 230});
    env.frames(29);
    EXPECT_TRUE(heard.empty()) << "nothing has landed yet";
    env.frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"dish 1"});

    buildBurger({H::kBreadBottom, H::kLettuce, H::kBreadTop});
    station->collectBadMaterial();
    env.wait(0.55);
    EXPECT_EQ(heard, (std::vector<std::string>{"dish 1", "can", "waste 0", "waste 2", "waste 3"}))
        << "top first, as the stack empties into the can";
}

// A station on its own (a test's, the tutorial's) has nobody to tell: nothing is charged to
// the books (no floor is made to hear it and book the charge).
TEST_F(ServingTest, WithoutACounterThrownMaterialIsChargedToNobody) {
    ledger.open();
    const std::int64_t cash = ledger.cash();
    buildBurger({H::kBreadBottom, H::kLettuce, H::kBreadTop});
    station->collectBadMaterial();
    env.wait(1);
    // Shows that the burger really was thrown; otherwise unchanged cash would prove nothing.
    EXPECT_TRUE(station->getBurgerList(H::kHamburgContainer).empty());
    EXPECT_EQ(ledger.cash(), cash);
    EXPECT_EQ(ledger.todaysMoney(), 0);
}

}  // namespace
}  // namespace grilltest
