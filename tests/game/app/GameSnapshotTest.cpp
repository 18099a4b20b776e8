// The game's snapshot of its screens, read as the bot reads it: the screen's kind, and menu
// points that lead where the bot expects when tapped.
#include "game/screens/ScreensFixture.h"
#include "app/GameSnapshot.h"
#include "app/HelloWorld.h"
#include "floor/RQGameViewLayer.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQOpeningView.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/RQRankView.h"
#include "screens/RQTypeChoosingView.h"

namespace {

using screenstest::ScreenTest;
using Screen = GameSnapshot::Screen;

// Drives the screens with only what a snapshot offers: each menu tap goes to a point looked up by
// tag, so a wrong point shows up as the wrong next screen.
class GameSnapshotTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        openStore(2026, 3, 10);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // Mode and type are static, so they outlive the test; the walk to the floor leaves them at
        // 1 and 2, and the next test must start from 0.
        RQGameViewLayer::setMode(0);
        RQGameViewLayer::setType(0);
    }
    // Taps the menu item of this tag where the snapshot says it is; false when it names none.
    bool tapMenu(int tag) {
        // A fresh snapshot for every tap, since the points of an earlier screen no longer apply
        // once the screen has changed.
        const GameSnapshot game = GameSnapshot::take();
        const auto item = game.menu.find(tag);
        if (item == game.menu.end()) return false;
        env.tap(item->second.x, item->second.y);
        // One frame lets the tap take effect before the caller takes its next snapshot.
        env.frames(1);
        return true;
    }
};

TEST_F(GameSnapshotTest, MenuPointsLeadFromTheIntroToTheChosenShift) {
    env.run(HelloWorld::scene());
    EXPECT_EQ(GameSnapshot::take().screen, Screen::kIntro);
    env.tap(400, 240);
    env.frames(1);
    EXPECT_EQ(GameSnapshot::take().screen, Screen::kNone) << "the opening view is still coming in";
    // The extra 0.1 s carries the clock past the end of the transition; until then the snapshot
    // reports kNone.
    env.wait(HelloWorld::kTransitionSeconds + 0.1);

    GameSnapshot game = GameSnapshot::take();
    ASSERT_EQ(game.screen, Screen::kOpening);
    EXPECT_FALSE(game.chartShown);
    EXPECT_FALSE(game.shift);
    auto* opening = firstLayer<RQOpeningView>();
    ASSERT_NE(opening, nullptr);
    opening->showLedgerChart();
    EXPECT_TRUE(GameSnapshot::take().chartShown);
    // Back closes the chart but stays on the opening view, whose start item is tapped next.
    gv::Director::instance().backKey();
    EXPECT_FALSE(GameSnapshot::take().chartShown);

    ASSERT_TRUE(tapMenu(RQOpeningView::kStartTag));
    ASSERT_EQ(GameSnapshot::take().screen, Screen::kModeChoice);
    ASSERT_TRUE(tapMenu(RQPlaceChoosingView::kTimeLimitedTag));
    ASSERT_EQ(GameSnapshot::take().screen, Screen::kDifficultyChoice);
    ASSERT_TRUE(tapMenu(RQTypeChoosingView::kHardTag));

    game = GameSnapshot::take();
    ASSERT_EQ(game.screen, Screen::kFloor);
    // Asserted rather than expected, because the lines below dereference the shift.
    ASSERT_TRUE(game.shift);
    // The choices tapped above arrive here: time-limited as mode 1, hard as type 2.
    EXPECT_EQ(game.shift->floor.mode, 1);
    EXPECT_EQ(game.shift->floor.type, 2);
    EXPECT_TRUE(game.shift->hasStations);
    EXPECT_FALSE(game.shift->covered);
}

TEST_F(GameSnapshotTest, ScreensWithoutAPartForTheBotAreOthers) {
    // The list holds the scene functions, not scenes, so each scene is made only when its turn to
    // run comes.
    for (gv::Scene* (*make)() : {&RQGameSettingView::scene, &RQRankView::scene}) {
        env.run(make());
        const GameSnapshot game = GameSnapshot::take();
        EXPECT_EQ(game.screen, Screen::kOther) << sceneClass();
        EXPECT_FALSE(game.shift) << sceneClass();
    }
}

}  // namespace
