// The tutorial through the headless runner: chosen on the opening view's menu, it plays the
// whole service by itself, second by second, and hands back to a new opening view.
#include <algorithm>
#include <string>
#include <vector>

#include "Scenario.h"

namespace {

using nlohmann::json;

// The step names in the order the finger plays them (the steak steps come twice).
const std::vector<std::string> kLessonOrder = {
    "start", "pressSteakContainer", "pressStove", "tapSteak", "moveSteakToHamburgContainer", "pressLettuce",
    "pressSteakContainer", "pressStove", "tapSteak", "moveSteakToHamburgContainer", "pressBreadUpside",
    "selectHamburg", "offerHamburg", "showDrinkHelp", "pressDrinkCups", "pressCoffee", "pressMilkContainer",
    "offerDrink", "showChipsHelp", "pressChipsContainer", "pressPan", "pressBox", "offerChips", "offerChipsOver",
    "clearTheTable", "showHotDogHelp", "pressHotDogBread", "addHotDogBread", "pressHotDogSausage",
    "pressHotDogStove", "addHotDogSausage", "pressHotDogTomato", "addHotDogTomato", "pressHotDogSalad",
    "addHotDogSalad", "offerHotDog", "offerHotDogOver", "clearTheTable2"};

TEST(TutorialScenario, ChosenOnTheOpeningViewItPlaysToTheEndAndReturns) {
    Scenario store;
    RunResult opening = store.play("date 2026-03-10\ntap 400 240\nwait 1.5\ndump\n");
    ASSERT_EQ(opening.last()["scene"], "RQOpeningView");
    const json* help = Scenario::node(opening.last(), "MenuItemImage", 2);
    ASSERT_NE(help, nullptr);

    // A dump every half second (no step is shorter than a second), for longer than the
    // whole service takes.
    std::string script = "date 2026-03-10 13:00:00\n" + Scenario::tapOn(*help) + "frames 1\ndump\n";
    for (int half = 0; half < 200; ++half) script += "wait 0.5\ndump\n";
    RunResult run = store.play(script);
    ASSERT_FALSE(run.dumps.empty());

    const json& first = run.dumps.front();
    ASSERT_EQ(first["scene"], "RQGameHelpView");
    const json& host = first["host"];
    EXPECT_NE(std::find(host.begin(), host.end(), 3), host.end());
    const json* tutorial = Scenario::game(first, "RQGameHelpView");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ((*tutorial)["formerViewTag"], 0);
    EXPECT_EQ((*tutorial)["orderOneItems"], json({4, 6, 7}));

    // Every step shows up in order, then the opening view comes back by itself.
    std::vector<std::string> steps;
    std::size_t burgerMost = 0, hotDogMost = 0;
    std::size_t end = run.dumps.size();
    for (std::size_t i = 0; i < run.dumps.size(); ++i) {
        const json& d = run.dumps[i];
        if (d["scene"] != "RQGameHelpView") {
            end = i;
            break;
        }
        const json& t = *Scenario::game(d, "RQGameHelpView");
        if (steps.empty() || steps.back() != t["step"].get<std::string>()) steps.push_back(t["step"]);
        burgerMost = std::max(burgerMost, t["burgerLayers"].get<std::size_t>());
        hotDogMost = std::max(hotDogMost, t["hotDogItems"].get<std::size_t>());
    }
    EXPECT_EQ(steps, kLessonOrder);
    EXPECT_EQ(burgerMost, 5u);
    EXPECT_EQ(hotDogMost, 4u);
    ASSERT_LT(end, run.dumps.size()) << "the tutorial did not end by itself";
    EXPECT_EQ(run.dumps[end]["scene"], "RQOpeningView");
    EXPECT_EQ(run.last()["scene"], "RQOpeningView");
}

}  // namespace
