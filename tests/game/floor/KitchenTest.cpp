// The kitchen a floor holds: which station is in view and where the others wait, the buttons'
// pictures, and what a shift's stations are told as they come and go, while the tutorial's
// display-only stations are only moved.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "gv/Engine.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQKitchen.h"

namespace {

using K = RQKitchen;

constexpr int kFirstButtonTag = 20;
// The second smoke's first burst outlasts one step, not two; the 5 s repeat comes after the
// third.
constexpr double kSecondsBetweenSteps = 1.5;

// One station as a step leaves it.
struct StationState {
    bool inView;
    bool runInBackground;
    int selection;
};

struct Step {
    K::Station shown;
    StationState grill, fries, drink;
    bool friesSmoking;  // the second pan's; its burst ends 2 s after it starts
};

struct UseCase {
    const char* name;
    K::Use use;
    int backTag;
    std::vector<Step> steps;  // the state once built, then after showing each step's station
};

std::string buttonPicture(K::Station station, K::Station shown) {
    const char* names[] = {"RQGameViewMenuChips", "RQGameViewMenuDrink", "RQGameViewMenuHamburg"};
    return std::string(names[station]) + (station == shown ? "Selected.png" : ".png");
}

TEST(KitchenTest, SwitchingMovesTheStationsAndTellsAShiftsStationsOnly) {
    using H = RQGameViewHamburgLayer;
    using C = RQGameViewChipsLayer;
    using D = RQGameViewDrinkLayer;
    const UseCase cases[] = {
        {"shift", K::Use::kShift, 1,
         {{K::kGrill, {true, false, H::kSteakContainer}, {false, true, 0}, {false, true, 0}, true},
          {K::kDrink, {false, true, 0}, {false, true, 0}, {true, false, D::kCups}, true},
          {K::kFries, {false, true, 0}, {true, false, C::kContainer}, {false, true, 0}, true},
          {K::kGrill, {true, false, H::kSteakContainer}, {false, true, 0}, {false, true, 0}, false}}},
        // The tutorial's stations keep what they were built with; only their places change.
        {"display", K::Use::kDisplay, 2,
         {{K::kGrill, {true, false, H::kSteakContainer}, {false, true, 0}, {false, true, 0}, true},
          {K::kDrink, {false, false, H::kSteakContainer}, {false, true, 0}, {true, true, 0}, true},
          {K::kFries, {false, false, H::kSteakContainer}, {true, true, 0}, {false, true, 0}, false},
          {K::kGrill, {true, false, H::kSteakContainer}, {false, true, 0}, {false, true, 0}, false}}},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        gvtest::TestEnv env;
        gv::Scene* scene = gv::Scene::create();
        gv::Layer* floor = gv::Layer::create();
        scene->addChild(floor);
        K kitchen(floor, kFirstButtonTag, c.use);
        kitchen.placeButtons();
        kitchen.buildStations();
        env.run(scene);
        ASSERT_TRUE(kitchen.getGrill() && kitchen.getFries() && kitchen.getDrink());

        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = c.steps[i];
            if (i > 0) {
                env.wait(kSecondsBetweenSteps);
                kitchen.show(step.shown);
            }
            EXPECT_EQ(kitchen.getStationInView(), step.shown);
            const std::pair<K::Station, const StationState*> expected[] = {
                {K::kGrill, &step.grill}, {K::kFries, &step.fries}, {K::kDrink, &step.drink}};
            for (const auto& [which, want] : expected) {
                SCOPED_TRACE(which);
                const RQStationLayer* station = kitchen.getStation(which);
                EXPECT_EQ(station->getPositionY(), want->inView ? 0 : -480);
                EXPECT_EQ(station->getIsRunInBackground(), want->runInBackground);
                EXPECT_EQ(station->getHighLightType(), want->selection);
                EXPECT_EQ(station->getHighLightSprite() != nullptr, want->selection != 0);
                EXPECT_EQ(station->getBackTag(), c.backTag);
                const gv::Node* button = floor->getChildByTag(kFirstButtonTag + which);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->imageName(), buttonPicture(which, step.shown));
            }
            EXPECT_EQ(kitchen.getFries()->getSmoke(2)->isActive(), step.friesSmoking);
        }
    }
}

}  // namespace
