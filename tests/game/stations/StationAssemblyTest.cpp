// Selecting things at the grill and putting burgers together on the two saucers by taps.
#include "GrillFixture.h"

namespace grilltest {
namespace {

using StationAssemblyTest = StationTest;

int steaksOn(const H* station) { return childrenOfClass(station, "RQSteak"); }

// Finds markers by their picture's name. The word is searched for anywhere in it, because the
// steak container's marker has it in the middle while the others end with it.
int markersOn(const H* station) {
    int n = 0;
    for (const gv::Node* c : station->getChildren())
        if (c->imageName().find("Selected") != std::string::npos) ++n;
    return n;
}

// Two taps bring the station back to where it began. The picture is counted as well as the
// selection, since a marker left behind or added twice would not show in getHighLightType.
TEST_F(StationAssemblyTest, StartsWithTheSteakContainerSelectedAndATapTogglesIt) {
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer);
    ASSERT_NE(station->getHighLightSprite(), nullptr);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQHamburgLayerSelectedSteakContainer.png");
    EXPECT_EQ(station->getHighLightSprite()->getPosition(), station->getSteakContainerPosition());

    tapItem(H::kSteakContainer);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_EQ(station->getHighLightSprite(), nullptr);
    EXPECT_EQ(childrenShowing(station, "RQHamburgLayerSelectedSteakContainer.png"), 0);
    tapItem(H::kSteakContainer);
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer);
    EXPECT_EQ(childrenShowing(station, "RQHamburgLayerSelectedSteakContainer.png"), 1);
}

// Pins the positions that the other tests compare against. A change in the art's size or in the
// layout shows up here first.
TEST_F(StationAssemblyTest, LayoutFollowsTheWindowAndThePictures) {
    // Shelf saucers are 76 x 56, assembly saucers 120 x 103 in the art.
    EXPECT_EQ(station->getShelfSaucerPosition(0, 0), gv::Vec2(762, 28));
    EXPECT_EQ(station->getShelfSaucerPosition(0, 1), gv::Vec2(676, 28));
    EXPECT_EQ(station->getShelfSaucerPosition(2, 1), gv::Vec2(656, 148));
    EXPECT_EQ(station->getItemPosition(H::kBreadBottom), gv::Vec2(752, 92));
    EXPECT_EQ(station->getItemPosition(H::kBreadTop), gv::Vec2(656, 148));
    // Half of the 103-point saucer puts the lower one at 51.5. The upper one stands a whole
    // picture higher, at 154.5, and 10 points to the left.
    EXPECT_EQ(station->getContainerPosition(H::kHamburgContainer), gv::Vec2(530, 51.5f));
    EXPECT_EQ(station->getContainerPosition(H::kHotDogContainer), gv::Vec2(520, 154.5f));
    EXPECT_EQ(station->getGrillPlacePosition(H::kUpperSteak), gv::Vec2(265, 152));
    EXPECT_EQ(station->getGrillPlacePosition(H::kLowerSteak), gv::Vec2(265, 68));
    EXPECT_EQ(station->getSausageGrillPosition(), gv::Vec2(395, 104.5f));
    EXPECT_EQ(station->getSaladContainerPosition(), gv::Vec2(112, 270));
}

TEST_F(StationAssemblyTest, EverySelectableThingShowsItsMarkerWhereItLies) {
    struct Case {
        int code;
        const char* marker;
    };
    const Case cases[] = {
        {H::kBreadTop, "RQHamburgLayerBreadUpsideSelected.png"},
        {H::kCheese, "RQHamburgLayerCheeseSelected.png"},
        {H::kLettuce, "RQHamburgLayerLettuceSelected.png"},
        {H::kBreadBottom, "RQHamburgLayerBreadBelowSelected.png"},
        {H::kHotDogBun, "RQHotDogBreadSelected.png"},
        {H::kTomato, "RQHotDogTomatoSelected.png"},
        {H::kSalad, "RQSaladContainerSelected.png"},
    };
    // The cases share one station on purpose: each tap has to take away the marker of the one
    // before, beginning with the steak container's, so the count stays at one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        tapItem(c.code);
        EXPECT_EQ(station->getHighLightType(), c.code);
        ASSERT_NE(station->getHighLightSprite(), nullptr);
        EXPECT_EQ(station->getHighLightSprite()->imageName(), c.marker);
        EXPECT_EQ(station->getHighLightSprite()->getPosition(), station->getItemPosition(c.code));
        EXPECT_EQ(markersOn(station), 1);
    }
    // Salad was the last case and is still selected, so this tap takes the selection away.
    tapItem(H::kSalad);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_EQ(station->getHighLightSprite(), nullptr);
}

// Walks through a tap on half of the grill by what it finds: a free place with the steak container
// selected gets a new steak, a taken place is selected, and a selected place is unselected.
TEST_F(StationAssemblyTest, NewSteakSlidesToTheTappedHalfOfTheGrill) {
    tapGrill(H::kUpperSteak);
    RQSteak* upper = station->getFirstSteak();
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->getTag(), H::kSteakTag);
    // The steak starts out at its container and is selected before it moves. It takes six frames
    // to slide to its place.
    EXPECT_EQ(upper->getPortrait()->getPosition(), station->getSteakContainerPosition());
    EXPECT_EQ(station->getHighLightType(), H::kUpperSteak);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQSteakSelected.png");
    EXPECT_EQ(station->getHighLightSprite()->getPosition(), gv::Vec2(265, 152));
    env.frames(6);  // 0.1 s
    EXPECT_EQ(upper->getPortrait()->getPosition(), gv::Vec2(265, 152));
    EXPECT_TRUE(upper->getIsActionDown());

    // Again on the taken place: the steak there is selected, no second one comes.
    tapItem(H::kSteakContainer);
    tapGrill(H::kUpperSteak);
    EXPECT_EQ(steaksOn(station), 1);
    EXPECT_EQ(station->getFirstSteak(), upper);
    EXPECT_EQ(station->getHighLightType(), H::kUpperSteak);

    // Tapping the selected steak's half unselects it; the lower half gets its own steak.
    tapGrill(H::kUpperSteak);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    tapItem(H::kSteakContainer);
    // Well below the lower place's middle at 68: the tap picks the half, and the steak still
    // settles on the fixed place.
    tapAt({265, 30});  // low on the grill
    ASSERT_NE(station->getSecondSteak(), nullptr);
    env.frames(6);
    EXPECT_EQ(station->getSecondSteak()->getPortrait()->getPosition(), gv::Vec2(265, 68));
    EXPECT_EQ(station->getHighLightType(), H::kLowerSteak);
    EXPECT_EQ(steaksOn(station), 2);
}

// Only the steak container brings a steak to a free place. Any other selection must survive the
// tap, marker included.
TEST_F(StationAssemblyTest, TapOnAFreeGrillHalfWithSomethingElseSelectedChangesNothing) {
    tapItem(H::kCheese);
    tapGrill(H::kUpperSteak);
    EXPECT_EQ(station->getHighLightType(), H::kCheese);
    ASSERT_NE(station->getHighLightSprite(), nullptr);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQHamburgLayerCheeseSelected.png");
    EXPECT_EQ(steaksOn(station), 0);
}

// Each layer raises the stack by ten: bread at 51.5, steak at 61.5, top bun at 71.5, and the next
// one would go to 81.5. The drawing order grows with the layers, so a higher one covers those
// below.
TEST_F(StationAssemblyTest, TapsBuildTheStackInTheirOrderTenPointsApart) {
    grillSteak(H::kUpperSteak);
    addLayer(H::kHamburgContainer, H::kBreadBottom);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kBurger);
    addLayer(H::kHamburgContainer, H::kRawSteak, H::kUpperSteak);
    EXPECT_FALSE(station->isGrillPlaceTaken(H::kUpperSteak));
    addLayer(H::kHamburgContainer, H::kBreadTop);
    // A quarter of a second lets every layer arrive before the positions are compared.
    env.frames(15);

    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer),
              (std::vector<int>{H::kBreadBottom, H::kRawSteak, H::kBreadTop}));
    EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQHamburgSaucerSelected.png");
    const std::vector<gv::Node*> layers = station->getBurgerSprites(H::kHamburgContainer);
    ASSERT_EQ(layers.size(), 3u);
    auto* steak = dynamic_cast<RQSteak*>(layers[1]);
    ASSERT_NE(steak, nullptr);
    EXPECT_EQ(layers[0]->getPosition(), gv::Vec2(530, 51.5f));
    // A steak is placed by its portrait, so its position is read from there and not from the steak
    // node as for the other layers.
    EXPECT_EQ(steak->getPortrait()->getPosition(), gv::Vec2(530, 61.5f));
    EXPECT_EQ(layers[2]->getPosition(), gv::Vec2(530, 71.5f));
    EXPECT_FLOAT_EQ(station->getStackY(H::kHamburgContainer), 81.5f);
    EXPECT_EQ(layers[0]->getZOrder(), 0);
    EXPECT_EQ(steak->getZOrder(), 1);
    EXPECT_EQ(layers[2]->getZOrder(), 2);

    // A steak on a saucer no longer cooks or turns.
    const float cooked = steak->getFirstSideTime();
    env.wait(10);
    swipe(steak->getPortrait()->getPosition(), {30, 0});
    EXPECT_EQ(steak->getFirstSideTime(), cooked);
    EXPECT_FALSE(steak->getIsSecondSide());
}

// The code in the list is settled by how far the steak has cooked when it leaves the grill. The
// two done steaks lie on the saucer for the 17 seconds the third one burns and must still be
// listed as done.
TEST_F(StationAssemblyTest, StackRecordsTheDonenessOfEachGrillSteak) {
    cookBothDone();
    addLayer(H::kHotDogContainer, H::kDoneSteak, H::kUpperSteak);
    addLayer(H::kHotDogContainer, H::kDoneSteak, H::kLowerSteak);
    grillSteak(H::kUpperSteak);
    env.wait(17);  // burnt on its first side
    addLayer(H::kHotDogContainer, H::kBurntSteak, H::kUpperSteak);
    EXPECT_EQ(station->getBurgerList(H::kHotDogContainer),
              (std::vector<int>{H::kDoneSteak, H::kDoneSteak, H::kBurntSteak}));
    // Three layers of ten points above the upper saucer's base of 154.5.
    EXPECT_FLOAT_EQ(station->getStackY(H::kHotDogContainer), 154.5f + 30);
    EXPECT_EQ(childrenOfClass(station->getBurgerSprites(H::kHotDogContainer)[2], "Label"), 0)
        << "the sign goes when the steak leaves the grill";
}

// The steak container is selected from the start, so one tap on the saucer is enough. The layer is
// listed at once, while the steak itself still needs 0.2 seconds to get there, twice as long as
// other ingredients.
TEST_F(StationAssemblyTest, SteakContainerThenSaucerPutsARawSteakStraightOnIt) {
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer), std::vector<int>{H::kRawSteak});
    auto* steak = dynamic_cast<RQSteak*>(station->getBurgerSprites(H::kHamburgContainer).at(0));
    ASSERT_NE(steak, nullptr);
    EXPECT_EQ(steak->getPortrait()->getPosition(), station->getSteakContainerPosition());
    env.frames(12);  // 0.2 s
    EXPECT_EQ(steak->getPortrait()->getPosition(), gv::Vec2(530, 51.5f));
    // It came past the grill without stopping, so no cooking time may have been added.
    EXPECT_EQ(steak->getFirstSideTime(), 0);
    EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
}

// Five layers are the limit. On a full saucer a selected ingredient is not used; the tap selects
// the saucer, and the next one unselects it.
TEST_F(StationAssemblyTest, SixthLayerIsRefusedAndTheTapOnlyTogglesTheSaucer) {
    for (int code : {H::kBreadBottom, H::kCheese, H::kLettuce, H::kCheese, H::kBreadTop})
        addLayer(H::kHamburgContainer, code);
    const std::vector<int> full = station->getBurgerList(H::kHamburgContainer);
    ASSERT_EQ(full.size(), 5u);

    tapItem(H::kBreadTop);
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer), full);
    EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    // The steak container makes its steak on demand, so the refusal must come before one is
    // created. The count of zero shows that none is left lying on the station.
    tapItem(H::kSteakContainer);
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(station->getBurgerList(H::kHamburgContainer), full);
    EXPECT_EQ(steaksOn(station), 0);
}

// The two kinds of movement are refused in different ways. While the steak slides the tap still
// selects the saucer; while it flips the tap is lost and the steak stays selected. Both places are
// tried, as each has a steak of its own.
TEST_F(StationAssemblyTest, FlippingOrSlidingGrillSteakIsNeverMovedToASaucer) {
    for (int place : {H::kUpperSteak, H::kLowerSteak}) {
        SCOPED_TRACE(place);
        freshStation();
        // Makes the saucer a burger first. On an empty one an unused tap is passed on to the hot
        // dog and would end with nothing selected.
        addLayer(H::kHamburgContainer, H::kBreadBottom);

        // Sliding onto the grill: the saucer is only selected.
        tapItem(H::kSteakContainer);
        tapGrill(place);
        RQSteak* steak = place == H::kUpperSteak ? station->getFirstSteak() : station->getSecondSteak();
        // The refusal is only tested if the steak is still on its way, so no time may pass between
        // the tap on the grill and the tap on the saucer.
        ASSERT_FALSE(steak->getIsActionDown());
        tapItem(H::kHamburgContainer);
        EXPECT_EQ(station->getBurgerList(H::kHamburgContainer), std::vector<int>{H::kBreadBottom});
        EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
        EXPECT_TRUE(station->isGrillPlaceTaken(place));

        // Flipping: the tap changes nothing at all.
        env.wait(9);
        swipe(steak->getPortrait()->getPosition(), {20, 0});
        ASSERT_TRUE(steak->getIsTurnOverNow());
        // Selects the turning steak, since a tap on the saucer would otherwise not try to move it.
        tapGrill(place);
        ASSERT_EQ(station->getHighLightType(), place);
        tapItem(H::kHamburgContainer);
        EXPECT_EQ(station->getBurgerList(H::kHamburgContainer), std::vector<int>{H::kBreadBottom});
        EXPECT_EQ(station->getHighLightType(), place);
        EXPECT_TRUE(station->isGrillPlaceTaken(place));
        EXPECT_EQ(steak->getParent(), station);
    }
}

TEST_F(StationAssemblyTest, EmptySaucerPassesAnUnusedTapOnToTheHotDog) {
    // makeHamburg selects the saucer, makeHotDog then finds it selected and unselects it.
    struct Case {
        const char* name;
        // Run after freshStation. The lambdas reach the station through the fixture, so they act
        // on the new one and not on the one that was there when the table was built.
        std::function<void()> before;
    };
    const Case cases[] = {
        {"nothing selected", [this] { tapItem(H::kSteakContainer); }},
        {"the other saucer selected", [this] { addLayer(H::kHotDogContainer, H::kLettuce); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStation();
        c.before();
        tapItem(H::kHamburgContainer);
        EXPECT_EQ(station->getHighLightType(), H::kNothing);
        EXPECT_EQ(station->getHighLightSprite(), nullptr);
        // In the second case the other saucer was marked, and that marker has to go too.
        EXPECT_EQ(markersOn(station), 0);
        EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);
    }
}

// The two directions are not alike. A hot-dog saucer offered a burger item becomes selected
// itself, while a burger saucer offered a hot-dog item leaves the selection on the item. In both
// the dish on the saucer stays as it was.
TEST_F(StationAssemblyTest, FirstItemDecidesTheDishOfAnEmptySaucer) {
    addLayer(H::kHamburgContainer, H::kHotDogBun);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kHotDog);
    EXPECT_EQ(station->getHotDogList(H::kHamburgContainer), std::vector<int>{H::kHotDogBun});
    EXPECT_TRUE(station->getBurgerList(H::kHamburgContainer).empty());

    // Burger things now only select the saucer.
    for (int code : {H::kBreadTop, H::kCheese, H::kBreadBottom, H::kSteakContainer}) {
        tapItem(code);
        tapItem(H::kHamburgContainer);
        EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
    }
    EXPECT_EQ(station->getHotDogList(H::kHamburgContainer), std::vector<int>{H::kHotDogBun});
    EXPECT_EQ(steaksOn(station), 0);

    // And the other way round: a burger saucer takes no hot-dog things.
    addLayer(H::kHotDogContainer, H::kLettuce);
    EXPECT_EQ(station->getContainerState(H::kHotDogContainer), H::kBurger);
    for (int code : {H::kHotDogBun, H::kTomato, H::kSalad}) {
        tapItem(code);
        tapItem(H::kHotDogContainer);
        EXPECT_EQ(station->getHighLightType(), code) << "nothing happens";
    }
    EXPECT_EQ(station->getBurgerList(H::kHotDogContainer), std::vector<int>{H::kLettuce});
}

// The selection moves to the saucer with the tap, before the bread arrives. The cheese tapped in
// between would have taken it over, so an unchanged selection shows that the tap was dropped and
// not kept for later.
TEST_F(StationAssemblyTest, IngredientFliesInATenthOfASecondAndTapsWaitForIt) {
    tapItem(H::kBreadBottom);
    tapItem(H::kHamburgContainer);
    EXPECT_FALSE(station->getIsActionDown());
    tapItem(H::kCheese);  // ignored: the bread is still flying
    EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
    env.frames(6);
    EXPECT_TRUE(station->getIsActionDown());
    EXPECT_EQ(station->getBurgerSprites(H::kHamburgContainer)[0]->getPosition(), gv::Vec2(530, 51.5f));
}

TEST_F(StationAssemblyTest, HiddenOrDisplayOnlyStationIgnoresEveryTap) {
    // Begins with the steak container, which is selected at the start: if taps got through, the
    // first one would already unselect it.
    const auto tapEverything = [this] {
        for (int code : {H::kSteakContainer, H::kBreadTop, H::kHamburgContainer, H::kSalad})
            tapItem(code);
        tapGrill(H::kUpperSteak);
        tapAt(station->getSausageContainerPosition());
    };
    station->setIsRunInBackground(true);
    tapEverything();
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer);
    EXPECT_EQ(steaksOn(station), 0);
    EXPECT_EQ(station->getSausageCount(), 0u);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);

    // The station is made visible again first, so that in the second half the back tag alone can
    // be what stops the taps.
    station->setIsRunInBackground(false);
    station->setBackTag(2);
    tapEverything();
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer);
    EXPECT_EQ(steaksOn(station), 0);
}

// Coming back to the station must not cost the player a selection already made, so getFocus fills
// in the steak container only after removeFocus has cleared everything, and leaves the cheese
// alone.
TEST_F(StationAssemblyTest, FocusSelectsTheSteakContainerOnlyWhenNothingIsSelected) {
    station->removeFocus();
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    EXPECT_EQ(station->getHighLightSprite(), nullptr);
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), H::kSteakContainer);
    tapItem(H::kCheese);
    station->getFocus();
    EXPECT_EQ(station->getHighLightType(), H::kCheese);
}

}  // namespace
}  // namespace grilltest
