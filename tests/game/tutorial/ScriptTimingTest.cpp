// The script plays alone from start to helpOver; every step lasts what its finger move takes:
// the straight distance divided by the step's speed, after the 1 s pause where there is one,
// each counted in whole frames of 1/60 s.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "TutorialFixture.h"

namespace tutorialtest {
namespace {

constexpr float W = 800, H = 480;

// What one step makes the finger do: travel to a point, or take a fixed time and end where
// `end` says.
struct Move {
    std::string step;
    gv::Vec2 end;
    float delay = 0;     // seconds
    float speed = 0;     // points per second; 0 = fixed time
    float seconds = 0;   // the fixed time
    std::optional<gv::Vec2> setFirst;  // the step puts the finger here before it moves
};

Move travel(std::string step, gv::Vec2 to, float delay, float speed) {
    Move m;
    m.step = std::move(step);
    m.end = to;
    m.delay = delay;
    m.speed = speed;
    return m;
}

// A step of fixed length: the swipe, a customer walking out, the pulse on the money.
Move timed(std::string step, gv::Vec2 end, float delay, float seconds, std::optional<gv::Vec2> setFirst = {}) {
    Move m;
    m.step = std::move(step);
    m.end = end;
    m.delay = delay;
    m.seconds = seconds;
    m.setFirst = setFirst;
    return m;
}

unsigned ticks(float seconds) { return static_cast<unsigned>(std::lround(static_cast<double>(seconds) * 60.0)); }

// The whole service as the finger plays it, built from the layout of the pictures.
std::vector<Move> wholeService() {
    const gv::Size saucer = pictureSize("RQHamburgLayerSaucer.png");
    auto shelf = [&](float r, float k) {
        return gv::Vec2{W - saucer.width / 2 - 10 * r - k * (saucer.width + 10), saucer.height / 2 + r * (saucer.height + 4)};
    };
    auto button = [&](const char* picture, float rows) {
        const gv::Size s = pictureSize(picture);
        return gv::Vec2{s.width / 2 + 5, H / 2 + rows * s.height * 5 / 4};
    };
    const gv::Vec2 D{530, 51.5f};
    const gv::Vec2 steakContainer{143, 100};
    const gv::Vec2 stove{265, pictureSize("RQHamburgLayerStove.png").height / 4 + 110};
    const gv::Vec2 halfSteak{pictureSize("RQSteak5.png").width / 2, 0};
    const gv::Vec2 table1{235, 230}, table2{405, 230};
    const gv::Size milk = pictureSize("RQMilkContainer.png");
    const gv::Vec2 coffee{W / 2 - 100, pictureSize("RQCoffeeContainer.png").height / 2};
    const gv::Vec2 milkTap{W / 2 + milk.width - 100, milk.height / 2};

    return {
        travel("start", shelf(1, 0), 0, 150),
        travel("pressSteakContainer", steakContainer, 1, 300),
        travel("pressStove", stove, 1, 150),
        timed("tapSteak", stove + halfSteak, 0, 2, stove - halfSteak),
        travel("moveSteakToHamburgContainer", D, 0, 150),
        travel("pressLettuce", shelf(1, 1), 1, 150),
        travel("pressSteakContainer", steakContainer, 1, 300),
        travel("pressStove", stove, 1, 150),
        timed("tapSteak", stove + halfSteak, 0, 2, stove - halfSteak),
        travel("moveSteakToHamburgContainer", D, 1, 150),
        travel("pressBreadUpside", shelf(2, 1), 1, 150),
        travel("selectHamburg", D, 1, 150),
        travel("offerHamburg", table1, 1, 150),
        travel("showDrinkHelp", button("RQGameViewMenuDrink.png", 0), 0, 150),
        travel("pressDrinkCups", {562, 101.5f}, 0, 450),
        travel("pressCoffee", coffee, 0, 225),
        travel("pressMilkContainer", milkTap, 0, 150),
        travel("offerDrink", table1, 1, 150),
        travel("showChipsHelp", button("RQGameViewMenuChips.png", 1), 0, 150),
        travel("pressChipsContainer", {659, 102}, 0, 450),
        travel("pressPan", {499, 102}, 0, 150),
        travel("pressBox", {183, 160}, 0, 225),
        travel("offerChips", table1, 1, 150),
        timed("offerChipsOver", table1, 0, 1),   // the customer walks out
        timed("clearTheTable", table1, 1, 1),    // the finger pulses on the money
        travel("showHotDogHelp", button("RQGameViewMenuHamburgSelected.png", -1), 0, 150),
        travel("pressHotDogBread", shelf(0, 1), 1, 150),
        travel("addHotDogBread", D, 1, 150),
        travel("pressHotDogSausage", {143, 160.5f}, 1, 150),
        travel("pressHotDogStove", {395, 104.5f}, 1, 150),
        travel("addHotDogSausage", D, 1, 150),
        travel("pressHotDogTomato", shelf(0, 0), 1, 150),
        travel("addHotDogTomato", D, 1, 150),
        travel("pressHotDogSalad", {112, 270}, 1, 150),
        travel("addHotDogSalad", D, 1, 150),
        travel("offerHotDog", table2, 1, 150),
        timed("offerHotDogOver", table2, 0, 1),
        timed("clearTheTable2", table2, 1, 1),
    };
}

// Frames each move takes, starting from where the previous one left the finger.
std::vector<unsigned> expectedFrames(const std::vector<Move>& moves) {
    std::vector<unsigned> out;
    gv::Vec2 from{W, 0};
    for (const Move& m : moves) {
        const float moving = m.speed > 0 ? from.distance(m.end) / m.speed : m.seconds;
        out.push_back(ticks(m.delay) + ticks(moving));
        from = m.end;
    }
    return out;
}

struct Observed {
    std::string step;
    std::uint64_t frame;
    gv::Vec2 finger;
};

TEST_F(TutorialTest, TheWholeServicePlaysAloneAndEachStepTakesItsMove) {
    const std::uint64_t openedAt = gv::Director::instance().getTotalFrames();
    gv::RefPtr<RQGameHelpView> view(openAsScene());
    ASSERT_TRUE(view);
    ASSERT_NE(view->getFinger(), nullptr);

    std::vector<Observed> seen{{view->getStepName(), openedAt, {W, 0}}};
    for (int i = 0; i < 200 * 60 && seen.back().step != "helpOver"; ++i) {
        env.frames(1);
        if (seen.back().step != view->getStepName())
            seen.push_back({view->getStepName(), gv::Director::instance().getTotalFrames(), view->getFinger()->getPosition()});
    }
    ASSERT_EQ(seen.back().step, "helpOver") << "the script stopped at " << seen.back().step;

    const std::vector<Move> moves = wholeService();
    const std::vector<unsigned> frames = expectedFrames(moves);
    ASSERT_EQ(seen.size(), moves.size() + 1);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " " + moves[i].step);
        EXPECT_EQ(seen[i].step, moves[i].step);
        EXPECT_EQ(seen[i + 1].frame - seen[i].frame, frames[i]);
        // The finger has reached the point this step sent it to when the next one begins
        // (the swipe puts it beside the steak first).
        const bool swipeNext = i + 1 < moves.size() && moves[i + 1].setFirst;
        const gv::Vec2 expected = swipeNext ? *moves[i + 1].setFirst : moves[i].end;
        EXPECT_TRUE(near(seen[i + 1].finger, expected))
            << seen[i + 1].finger.x << "," << seen[i + 1].finger.y << " vs " << expected.x << "," << expected.y;
        total += frames[i];
    }
    EXPECT_EQ(seen.back().frame - openedAt, total);

    // It ends as the return button does: a new opening view.
    env.frames(1);
    EXPECT_STREQ(sceneClass(), "RQOpeningView");
}

}  // namespace
}  // namespace tutorialtest
