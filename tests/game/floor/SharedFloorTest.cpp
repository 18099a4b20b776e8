// Shared access to the floor hands out the floor most recently built while it lives, and
// builds none of its own; the pause menu and the earnings sheet come only from a shift host.
#include "FloorFixture.h"

namespace {

using floortest::FloorTest;

TEST_F(FloorTest, SharedAccessHandsOutTheLiveFloorAndBuildsNone) {
    EXPECT_EQ(RQGameViewLayer::sharedRQGameViewLayer(), nullptr);
    EXPECT_TRUE(journalLines().empty()) << "no floor was built to start its jingle";

    RQGameViewLayer* f = startShift();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(RQGameViewLayer::sharedRQGameViewLayer(), f);

    env.run(gv::Scene::create());
    env.frames(1);
    EXPECT_EQ(RQGameViewLayer::sharedRQGameViewLayer(), nullptr);
}

TEST_F(FloorTest, WithoutAShiftHostThePauseAndTheEndShowNothingOverTheFloor) {
    RQGameViewLayer::setShiftHost(nullptr);
    RQGameViewLayer* f = startShift(1);
    ASSERT_NE(f, nullptr);

    f->settingMenuCallback(RQGameViewLayer::kSettingsButton);
    EXPECT_TRUE(f->isPaused());
    EXPECT_FALSE(hasChildOfClass(f, "RQGameMenu"));
    f->gameContinue();

    f->gameOver();
    EXPECT_TRUE(f->getIsGameOver());
    EXPECT_TRUE(f->isPaused());
    EXPECT_FALSE(hasChildOfClass(f, "RQGameOver"));
}

}  // namespace
