// The sausage grill and hot dogs put together on the saucers.
#include "GrillFixture.h"

namespace grilltest {
namespace {

class HotDogTest : public StationTest {
protected:
    void startBatch() { tapAt(station->getSausageContainerPosition()); }
    // The ASSERT leaves only this helper when it fails; the calling test runs on with an uncooked
    // batch, so its later failures follow from this first one.
    void cookBatch() {
        startBatch();
        env.wait(10.05);
        ASSERT_TRUE(station->getIsSausageCooked());
    }
    // Taking the journal empties it. A bare call therefore discards earlier sounds, and a checked
    // call covers just the time since the last one.
    std::vector<std::string> effects() { return effectsIn(gv::Audio::instance().takeJournal()); }
};

// Checks the batch on both sides of two moments that lie close together: the timer disappears at
// 9.9 seconds, the sausages are cooked and the bell rings at 10. The waits add up to 5, 9.95 and
// 10.05 seconds.
TEST_F(HotDogTest, BatchOfFiveCooksTenSecondsUnderARadialTimer) {
    startBatch();
    EXPECT_EQ(station->getHighLightType(), H::kSausage);
    EXPECT_EQ(station->getHighLightSprite()->imageName(), "RQHotStoveSelected.png");
    ASSERT_EQ(station->getSausageCount(), 5u);
    const gv::Vec2 grill = station->getSausageGrillPosition();
    // Sausages lie 30 points apart around the grill's middle: index 0 is 60 above it, index 2 on
    // it and index 4 is 60 below, which makes the last one the lowest.
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(station->getSausage(k)->getPosition(),
                  gv::Vec2(grill.x, grill.y + (2.0f - static_cast<float>(k)) * 30));
        EXPECT_EQ(station->getSausage(k)->numberOfRunningActions(), 1u) << "rolling";
    }
    gv::ProgressTimer* timer = station->getSausageTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), gv::ProgressTimer::Type::Radial);
    EXPECT_EQ(timer->getPosition(), gv::Vec2(447, 195));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 1);

    env.wait(5);
    // The timer starts at 1 and gains 10 a second: 1 + 5 * 10 = 51 here, and 100 after 9.9
    // seconds.
    EXPECT_NEAR(timer->getPercentage(), 51, 0.01);
    startBatch();  // a batch exists: nothing happens
    EXPECT_EQ(station->getSausageCount(), 5u);
    env.wait(4.95);
    EXPECT_EQ(station->getSausageTimer(), nullptr) << "full after 9.9 s and removed";
    EXPECT_FALSE(station->getIsSausageCooked());
    EXPECT_EQ(countOf(effects(), "dingding.mp3"), 0);

    env.wait(0.1);
    EXPECT_TRUE(station->getIsSausageCooked());
    EXPECT_EQ(countOf(effects(), "dingding.mp3"), 1);
    EXPECT_EQ(station->getSausage(0)->getColor(), (gv::Color3B{200, 255, 255}));
}

// Starting the batch leaves the sausages selected, so a single tap on the saucer already tries to
// take one. The refusal must leave both the batch and the empty saucer as they were.
TEST_F(HotDogTest, SausageTakenWhileCookingIsRefusedAudibly) {
    startBatch();
    env.wait(3);
    effects();
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(countOf(effects(), "foodBack.mp3"), 1);
    EXPECT_EQ(station->getSausageCount(), 5u);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kEmpty);

    gv::PreferenceStore::instance().setBool("hasEffect", false);
    tapItem(H::kSausage);
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(countOf(effects(), "foodBack.mp3"), 0);
}

// The first sausage goes on by addLayer and the other four by the loop, which has to clear the
// saucer each time because a hot dog holds just one. Only when the count reaches zero does the
// batch end and a new one become possible.
TEST_F(HotDogTest, FiveSausagesTakenLowestFirstEmptyTheBatchForANewOne) {
    cookBatch();
    // Held so that the sprite can still be asked for its parent after the station has let go of
    // it.
    gv::RefPtr<gv::Sprite> lowest(station->getSausage(4));
    addLayer(H::kHamburgContainer, H::kSausage);
    EXPECT_EQ(station->getSausageCount(), 4u);
    EXPECT_EQ(lowest->getParent(), nullptr);
    const std::vector<gv::Node*> items = station->getHotDogSprites(H::kHamburgContainer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->imageName(), "RQHotDogSausage.png");
    EXPECT_EQ(items[0]->getPosition(), station->getContainerPosition(H::kHamburgContainer));

    // One sausage per hot dog.
    effects();
    addLayer(H::kHamburgContainer, H::kSausage);
    EXPECT_EQ(countOf(effects(), "foodBack.mp3"), 1);
    EXPECT_EQ(station->getSausageCount(), 4u);

    // The refused sausage left the sausages selected. Without this tap the next one would offer
    // the saucer a sausage again instead of selecting it.
    tapItem(H::kSausage);  // unselect the sausages
    tapItem(H::kHamburgContainer);
    ASSERT_EQ(station->getHighLightType(), H::kHamburgContainer);
    for (int i = 0; i < 4; ++i) {
        station->hotDogGoToCustomer({100, 400});  // nobody to serve: the saucer just empties
        // Taps are ignored while a dish is under way, so the next sausage can only be taken once
        // the station is idle again.
        ASSERT_TRUE(advanceUntil([this] { return station->getIsActionDown(); }, 1));
        tapItem(H::kSausage);
        tapItem(H::kHamburgContainer);
    }
    // Taking the last sausage also clears the cooked flag; a new batch must not start out as
    // cooked.
    EXPECT_EQ(station->getSausageCount(), 0u);
    EXPECT_FALSE(station->getIsSausageCooked());
    startBatch();
    EXPECT_EQ(station->getSausageCount(), 5u);
}

// Two kinds of refusal are told apart. A repeated item is turned away with a sound and stays
// selected, while a saucer that already holds four items takes the tap silently as a plain
// selection of itself.
TEST_F(HotDogTest, SecondOfAnyItemIsRefusedAndAFullHotDogOnlyToggles) {
    cookBatch();
    for (int code : {H::kHotDogBun, H::kTomato})
        addLayer(H::kHotDogContainer, code);
    effects();
    addLayer(H::kHotDogContainer, H::kHotDogBun);
    EXPECT_EQ(countOf(effects(), "foodBack.mp3"), 1);
    EXPECT_EQ(station->getHighLightType(), H::kHotDogBun) << "a refusal changes nothing else";
    EXPECT_EQ(station->getHotDogList(H::kHotDogContainer), (std::vector<int>{H::kHotDogBun, H::kTomato}));

    addLayer(H::kHotDogContainer, H::kLettuce);
    addLayer(H::kHotDogContainer, H::kSausage);
    ASSERT_EQ(station->getHotDogList(H::kHotDogContainer).size(), 4u);
    tapItem(H::kSalad);
    tapItem(H::kHotDogContainer);
    EXPECT_EQ(station->getHotDogList(H::kHotDogContainer).size(), 4u);
    EXPECT_EQ(station->getHighLightType(), H::kHotDogContainer);
    tapItem(H::kHotDogContainer);
    EXPECT_EQ(station->getHighLightType(), H::kNothing);
    // The journal was last emptied at the refused bun, so this covers the later items and the
    // toggling as well.
    EXPECT_TRUE(effects().empty());
}

// Salad counts as placed from the tap on, and the pouring is only for show: list, state and
// selection are checked before any time passes, and the station is still idle when the sweep ends.
TEST_F(HotDogTest, SaladIsPouredFromTheBottleAndIsOnTheHotDogAtOnce) {
    tapItem(H::kSalad);
    effects();
    tapItem(H::kHamburgContainer);
    EXPECT_EQ(countOf(effects(), "muster.mp3"), 1);
    EXPECT_EQ(station->getContainerState(H::kHamburgContainer), H::kHotDog);
    EXPECT_EQ(station->getHotDogList(H::kHamburgContainer), std::vector<int>{H::kSalad});
    EXPECT_EQ(station->getHighLightType(), H::kHamburgContainer);
    gv::ProgressTimer* bar = station->getSaladBar(H::kHamburgContainer);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getPosition(), station->getContainerPosition(H::kHamburgContainer));

    // The bottle on its shelf uses the same picture, so the one that pours is recognised by being
    // turned upside down.
    gv::Node* pourer = nullptr;
    for (gv::Node* n : station->getChildren())
        if (n->imageName() == "RQSaladContainer.png" && n->getRotation() == 180) pourer = n;
    ASSERT_NE(pourer, nullptr);
    EXPECT_EQ(pourer->getZOrder(), 4);
    // Keeps the bottle alive past its removal, so that its parent can be checked.
    gv::RefPtr<gv::Node> keep(pourer);
    env.wait(1.05);
    EXPECT_EQ(pourer->getParent(), nullptr) << "the bottle leaves after its sweep";
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_TRUE(station->getIsActionDown()) << "pouring never blocks the station";
}

struct RecipeCase {
    std::vector<int> items;  // in the order placed
    // Recipes count from 1: bun, sausage and salad make 1, the same with lettuce 2, and with
    // tomato 3.
    int hotDogNo;
    // What needToOfferHotDog returns: 1 for a match, 0 for a hot dog that is not the one asked
    // for. A selected dish of the other kind gives -1.
    int answer;
};

// The wrong cases cover an item too many, an item too few, and the right number of items with
// lettuce in place of the sausage. An extra item spoils a match just as a missing one does.
TEST_F(HotDogTest, HotDogRecipesMatchInAnyOrder) {
    const RecipeCase cases[] = {
        {{H::kHotDogBun, H::kSausage, H::kSalad}, 1, 1},
        {{H::kSausage, H::kSalad, H::kHotDogBun}, 1, 1},
        {{H::kSalad, H::kHotDogBun, H::kSausage}, 1, 1},
        {{H::kHotDogBun, H::kSausage, H::kLettuce, H::kSalad}, 2, 1},
        {{H::kTomato, H::kSalad, H::kHotDogBun, H::kSausage}, 3, 1},
        {{H::kHotDogBun, H::kSausage, H::kSalad}, 2, 0},
        {{H::kHotDogBun, H::kSausage, H::kLettuce, H::kSalad}, 3, 0},
        {{H::kHotDogBun, H::kSausage, H::kTomato, H::kSalad}, 1, 0},
        {{H::kHotDogBun, H::kSausage}, 1, 0},
        {{H::kHotDogBun, H::kTomato, H::kLettuce, H::kSalad}, 3, 0},
    };
    for (const RecipeCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.items) + " asked " + std::to_string(c.hotDogNo));
        // Each case needs an empty saucer and a full batch, so nothing may carry over from the one
        // before.
        freshStation();
        cookBatch();
        for (int code : c.items) addLayer(H::kHotDogContainer, code);
        // The station keeps the items in the order they were placed, so it is the comparison with
        // the recipe that ignores order, not the list.
        ASSERT_EQ(station->getHotDogList(H::kHotDogContainer), c.items);
        ASSERT_EQ(station->getHighLightType(), H::kHotDogContainer);
        EXPECT_EQ(station->needToOfferHotDog(c.hotDogNo), c.answer);
        EXPECT_EQ(station->needToOfferHamburg(1), -1) << "a hot dog is no burger";
        EXPECT_EQ(childrenShowing(station, "rare.png") + childrenShowing(station, "overdonetishi.png"), 0);
    }
}

}  // namespace
}  // namespace grilltest
