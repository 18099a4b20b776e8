// What the finger's taps leave on screen: the double burger, the coffee, the fries, the hot
// dog, the customers' bubbles and the stations shown in turn.
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace tutorialtest {
namespace {

// Keeps the order of the list, so one comparison checks which sprites there are, how many, and how
// they are stacked or queued.
std::vector<std::string> imagesOf(const gv::RefVector<gv::Sprite>& sprites) {
    std::vector<std::string> out;
    for (const gv::Sprite* s : sprites) out.push_back(s->imageName());
    return out;
}

// Counts direct children only. A picture inside an order bubble belongs to the bubble's dialog and
// is not counted for the view.
int childrenShowing(const gv::Node* parent, const std::string& image) {
    int n = 0;
    for (const gv::Node* c : parent->getChildren())
        if (c->imageName() == image) ++n;
    return n;
}

// Climbs from the node through its parents. The root counts as inside itself, while a null node or
// one that has been taken out of the tree gives false.
bool inTree(const gv::Node* node, const gv::Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

// Runs the tutorial forward from step to step and looks at what each has left behind. The steps
// must be asked for in the order in which the tutorial reaches them.
TEST_F(TutorialTest, TheGrillLessonStacksADoubleBurgerFromTheSaucerUp) {
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    // The height at which the first layer will be laid; it rises by 10 with each layer.
    EXPECT_EQ(view->getBurgerStackY(), 51.5f);

    // The steak turns over under the finger's swipe, seen from a flat camera.
    ASSERT_TRUE(runUntilStep("tapSteak"));
    ASSERT_NE(view->getDemoSteak(), nullptr);
    EXPECT_EQ(view->getDemoSteak()->numberOfRunningActions(), 1u);
    EXPECT_FALSE(gv::Director::instance().getDepthTest());

    // After the first steak the finger fetches the lettuce, after the second the top bun.
    ASSERT_TRUE(runUntilStep("pressLettuce"));
    EXPECT_EQ(view->getSteakCount(), 1);
    // The pointer is cleared once a steak is in the burger, although its picture stays on as one
    // of the layers.
    EXPECT_EQ(view->getDemoSteak(), nullptr);
    ASSERT_TRUE(runUntilStep("pressBreadUpside"));
    EXPECT_EQ(view->getSteakCount(), 2);

    ASSERT_TRUE(runUntilStep("offerHamburg"));
    // Listed from the bottom layer to the top, which is also the order of the heights below.
    EXPECT_EQ(imagesOf(view->getBurgerLayers()),
              (std::vector<std::string>{"RQHamburgLayerBreadBelow.png", "RQSteak5.png", "RQHamburgLayerLettuce.png",
                                        "RQSteak5.png", "RQHamburgLayerBreadUpside.png"}));
    const float ys[] = {51.5f, 61.5f, 71.5f, 81.5f, 91.5f};
    for (std::size_t i = 0; i < view->getBurgerLayers().size(); ++i) {
        EXPECT_EQ(view->getBurgerLayers().at(i)->getPosition(), gv::Vec2(530, ys[i])) << "layer " << i;
        EXPECT_EQ(view->getBurgerLayers().at(i)->getParent(), view.get());
    }
    // Five layers have been laid, so the next would go at 51.5 + 5 * 10 = 101.5.
    EXPECT_EQ(view->getBurgerStackY(), 101.5f);
    EXPECT_EQ(view->getSteakCount(), 2);  // there is no third steak
    EXPECT_EQ(childrenShowing(view.get(), "RQSteak5.png"), 2);  // the two in the burger only
}

TEST_F(TutorialTest, TheFirstCustomerIsServedIconByIconAndLeavesItsMoney) {
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    EXPECT_EQ(imagesOf(view->getOrderOneIcons()),
              (std::vector<std::string>{"RQDoubleHamburg.png", "RQDrinkCoffee.png", "RQChips.png"}));
    EXPECT_EQ(imagesOf(view->getOrderTwoIcons()), (std::vector<std::string>{"RQHotDog3.png"}));

    ASSERT_TRUE(runUntilStep("showDrinkHelp"));  // the burger has been handed over
    // Handing over has to do both: empty the list and take the pictures off the view. The steak
    // count on the next line checks the second part.
    EXPECT_TRUE(view->getBurgerLayers().empty());
    EXPECT_EQ(childrenShowing(view.get(), "RQSteak5.png"), 0);
    EXPECT_EQ(imagesOf(view->getOrderOneIcons()), (std::vector<std::string>{"RQDrinkCoffee.png", "RQChips.png"}));
    EXPECT_EQ(view->getOrderDialogOne()->getChildrenCount(), 3u);  // bubble and two icons

    ASSERT_TRUE(runUntilStep("offerDrink"));
    // Adding milk replaces the cup. If the plain cup were still there, two cups would lie on top
    // of each other.
    EXPECT_EQ(childrenShowing(view.get(), "RQFullCoffeeCup.png"), 0);
    EXPECT_EQ(childrenShowing(view.get(), "RQFullCoffeeWithMilkCup.png"), 1);

    ASSERT_TRUE(runUntilStep("showChipsHelp"));
    EXPECT_EQ(childrenShowing(view.get(), "RQFullCoffeeWithMilkCup.png"), 0);
    EXPECT_EQ(imagesOf(view->getOrderOneIcons()), (std::vector<std::string>{"RQChips.png"}));

    ASSERT_TRUE(runUntilStep("offerChipsOver"));
    EXPECT_TRUE(view->getOrderOneIcons().empty());
    // With the last icon served the whole bubble goes, and the pointer to it is cleared.
    EXPECT_EQ(view->getOrderDialogOne(), nullptr);
    EXPECT_EQ(childrenShowing(view.get(), "RQCustomerOrder.png"), 0);  // only the second bubble's, inside its dialog
    EXPECT_EQ(childrenShowing(view.get(), "RQChipsLayerBoxWithChips.png"), 0);
    EXPECT_EQ(childrenShowing(view.get(), "RQChipsLayerChips.png"), 0);

    ASSERT_TRUE(runUntilStep("clearTheTable"));
    gv::Sprite* one = view->getCustomerOne();
    // Half a width left of zero puts a centred sprite just out of view. The height is compared
    // with itself, so only the x position is being checked.
    EXPECT_EQ(one->getPosition(), gv::Vec2(-one->getContentSize().width / 2, one->getPositionY()));
    ASSERT_NE(view->getMoneySprite(), nullptr);
    EXPECT_EQ(view->getMoneySprite()->getPosition(), gv::Vec2(235, 230));

    ASSERT_TRUE(runUntilStep("showHotDogHelp"));
    EXPECT_EQ(childrenShowing(view.get(), "RQMoney.png"), 0);
}

TEST_F(TutorialTest, TheHotDogTakesTheBottomSausageAndLeavesNothingAtTheSaucer) {
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    ASSERT_TRUE(runUntilStep("addHotDogSausage"));
    EXPECT_EQ(view->getDemoSausages().size(), 5u);

    ASSERT_TRUE(runUntilStep("pressHotDogTomato"));
    std::vector<float> ys;
    // The four left are listed from top to bottom, 30 apart. Each must still be in the view's
    // tree, and the count by picture below rules out a fifth that has left the list but not the
    // screen.
    for (const gv::Sprite* s : view->getDemoSausages()) {
        EXPECT_TRUE(inTree(s, view.get()));
        ys.push_back(s->getPositionY());
    }
    EXPECT_EQ(ys, (std::vector<float>{164.5f, 134.5f, 104.5f, 74.5f}));
    EXPECT_EQ(childrenShowing(view.get(), "RQSausage1.png"), 4);

    ASSERT_TRUE(runUntilStep("offerHotDogOver"));
    // Hot dog 3 was complete when it went: bun, sausage, tomato, salad.
    EXPECT_TRUE(view->getHotDogItems().empty());
    EXPECT_TRUE(view->getOrderTwoIcons().empty());
    EXPECT_EQ(view->getOrderDialogTwo(), nullptr);

    ASSERT_TRUE(runUntilStep("clearTheTable2"));
    // Goes through every child by position, so a leftover with an unexpected picture is found as
    // well as the four named below.
    for (const gv::Node* child : view->getChildren()) {
        EXPECT_FALSE(child->getPosition() == RQGameHelpView::kDishPoint) << child->imageName() << " left at the saucer";
    }
    for (const char* picture : {"RQHotDogBread.png", "RQHotDogSausage.png", "RQHotDogTomato.png", "RQHotDogSalad.png"})
        EXPECT_EQ(childrenShowing(view.get(), picture), 0) << picture;
    gv::Sprite* two = view->getCustomerTwo();
    EXPECT_EQ(two->getPosition(), gv::Vec2(-two->getContentSize().width / 2, two->getPositionY()));
    EXPECT_EQ(childrenShowing(view.get(), "RQMoney.png"), 1);  // the last money goes with the tutorial
}

TEST_F(TutorialTest, TheStationsTakeTurnsInViewWithTheirButtons) {
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    RQGameViewHamburgLayer* grill = view->getGrillStation();
    RQGameViewChipsLayer* fries = view->getFriesStation();
    RQGameViewDrinkLayer* drink = view->getDrinkStation();
    ASSERT_TRUE(grill && fries && drink);
    for (int backTag : {grill->getBackTag(), fries->getBackTag(), drink->getBackTag()}) EXPECT_EQ(backTag, 2);

    // A station is in view when its y is 0. The names are joined, so two stations in view at once
    // would give "grill drink " and match no stage. The space after each name is part of the
    // expected text.
    auto shown = [&] {
        std::string out;
        if (grill->getPositionY() == 0) out += "grill ";
        if (drink->getPositionY() == 0) out += "drink ";
        if (fries->getPositionY() == 0) out += "fries ";
        return out;
    };
    // Looks the buttons up by tag at every call, always in the order grill, drink, fries that the
    // stages use.
    auto buttons = [&] {
        return std::vector<std::string>{view->getChildByTag(RQGameHelpView::kGrillButtonTag)->imageName(),
                                        view->getChildByTag(RQGameHelpView::kDrinkButtonTag)->imageName(),
                                        view->getChildByTag(RQGameHelpView::kFriesButtonTag)->imageName()};
    };
    struct Stage {
        const char* step;
        const char* shown;
        std::vector<std::string> buttons;
    };
    // One view plays through all the rows, so they must stay in the tutorial's order. The grill
    // appears twice because the hot dog lesson returns to it.
    const Stage stages[] = {
        {"start", "grill ", {"RQGameViewMenuHamburgSelected.png", "RQGameViewMenuDrink.png", "RQGameViewMenuChips.png"}},
        {"pressCoffee", "drink ", {"RQGameViewMenuHamburg.png", "RQGameViewMenuDrinkSelected.png", "RQGameViewMenuChips.png"}},
        {"pressPan", "fries ", {"RQGameViewMenuHamburg.png", "RQGameViewMenuDrink.png", "RQGameViewMenuChipsSelected.png"}},
        {"addHotDogBread", "grill ",
         {"RQGameViewMenuHamburgSelected.png", "RQGameViewMenuDrink.png", "RQGameViewMenuChips.png"}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.step);
        ASSERT_TRUE(runUntilStep(stage.step));
        EXPECT_EQ(shown(), stage.shown);
        EXPECT_EQ(buttons(), stage.buttons);
    }
    // Out of view means one window height down.
    EXPECT_EQ(fries->getPositionY(), -480);
    EXPECT_EQ(drink->getPositionY(), -480);
}

TEST_F(TutorialTest, EnteringReportsTheScreenAndTouchesChangeNothing) {
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    // Entering the tutorial reports 3, the same code as when it is opened from the opening menu or
    // the pause menu.
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), (std::vector<int>{3}));

    RQGameViewHamburgLayer* grill = view->getGrillStation();
    // The selection and the finger's place are noted before the taps, so the checks do not depend
    // on what their starting values are.
    const int selection = grill->getHighLightType();
    const gv::Vec2 finger = view->getFinger()->getPosition();
    // Taps on the grill's steak container, its saucer and a shelf place.
    for (gv::Vec2 p : {grill->getSteakContainerPosition(), grill->getContainerPosition(11), view->shelfSaucer(1, 0)})
        env.tap(p.x, p.y);
    EXPECT_EQ(grill->getHighLightType(), selection);
    EXPECT_EQ(grill->getContainerState(11), RQGameViewHamburgLayer::kEmpty);
    EXPECT_EQ(view->getFinger()->getPosition(), finger);
    // The taps must not move the tutorial on either, so it is still at its first step.
    EXPECT_STREQ(view->getStepName(), "start");
    EXPECT_STREQ(sceneClass(), "RQGameHelpView");
}

}  // namespace
}  // namespace tutorialtest
