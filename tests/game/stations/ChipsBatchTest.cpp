// A batch of fries: it swings into the pan, fries for 16 one-second steps of a single-precision
// bar, sizzles every 5 s and waits, done, for as long as it is left.
#include "StationFixture.h"
#include "stations/RQChips.h"

namespace {

using friestest::StationTest;

constexpr gv::Vec2 kContainer{659, 102};
constexpr gv::Vec2 kPan{499, 102};

class ChipsBatch : public StationTest<gv::Layer> {
protected:
    // Drops a batch into the pan; returns it once the drop has been sent (it lands 0.2 s later).
    RQChips* dropBatch() {
        RQChips* chips = RQChips::create();
        chips->initPortrait(kContainer);
        station->addChild(chips);
        chips->goToPan(kPan);
        return chips;
    }
};

TEST_F(ChipsBatch, IsDoneOnTheSixteenthStepAndThenRisesOutOfTheOil) {
    RQChips* chips = dropBatch();
    wait(0.2);
    ASSERT_NE(chips->getFryBar(), nullptr);
    EXPECT_EQ(chips->getFryBar()->getPercentage(), 0.0f);
    EXPECT_EQ(chips->getPortraitPos(), kPan);

    wait(15);  // 15 steps: 99.99999 in single precision, not yet done
    ASSERT_NE(chips->getFryBar(), nullptr);
    EXPECT_LT(chips->getFryBar()->getPercentage(), 100.0f);
    EXPECT_GT(chips->getFryBar()->getPercentage(), 99.9999f);
    EXPECT_FALSE(chips->getChipsHasCooked());
    EXPECT_EQ(chips->getPortrait()->imageName(), "RQChipsLayerFreshChips.png");

    wait(1 - 1.0 / 60);  // one frame before 16.2 s after the drop
    EXPECT_FALSE(chips->getChipsHasCooked());
    env.frames(1);
    EXPECT_TRUE(chips->getChipsHasCooked());
    EXPECT_EQ(chips->getFryBar(), nullptr);
    EXPECT_EQ(chips->getPortrait()->imageName(), "RQChipsLayerChips.png");

    wait(0.1);
    EXPECT_EQ(chips->getPortraitPos(), (gv::Vec2{kPan.x, kPan.y + 20}));

    // Fries cannot burn: left in the pan they stay as they are.
    sounds();
    wait(60);
    EXPECT_TRUE(chips->getChipsHasCooked());
    EXPECT_EQ(chips->getPortraitPos(), (gv::Vec2{kPan.x, kPan.y + 20}));
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(chips->isScheduled("chipsUpdate"));
    EXPECT_FALSE(chips->isScheduled("effectUpdate"));
}

TEST_F(ChipsBatch, FryingSoundFollowsTheEffectsSwitch) {
    struct Case {
        const char* name;
        bool onAtLanding;
        bool onAfterTwoSeconds;
        int plays;        // over the whole frying time
        bool stopsLast;   // the last sound started is stopped when done
    };
    const Case cases[] = {
        {"on throughout: landing, 5 s, 10 s, 15 s", true, true, 4, true},
        {"switched off while frying: the repeat plays nothing", true, false, 1, true},
        {"off at landing: silent for good, even when switched on", false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setEffects(c.onAtLanding);
        RQChips* chips = dropBatch();
        wait(0.2);
        EXPECT_EQ(chips->isScheduled("effectUpdate"), c.onAtLanding);
        setEffects(c.onAfterTwoSeconds);
        wait(2);
        wait(14);
        const unsigned lastId = chips->getFryingEffectId();
        const std::vector<std::string> lines = sounds();
        EXPECT_TRUE(chips->getChipsHasCooked());
        EXPECT_EQ(count(lines, "effect zhashutiao.mp3"), c.plays);
        if (c.stopsLast) {
            EXPECT_EQ(count(lines, "effect stop #" + std::to_string(lastId)), 1);
        }
        EXPECT_FALSE(chips->isScheduled("effectUpdate"));
        chips->removeFromParent();
    }
}

TEST_F(ChipsBatch, PauseHoldsFryingWhereItWas) {
    RQChips* chips = dropBatch();
    wait(0.2 + 5);
    const float percent = chips->getFryBar()->getPercentage();
    chips->pauseSchedulerAndActions();
    wait(30);
    EXPECT_EQ(chips->getFryBar()->getPercentage(), percent);
    EXPECT_FALSE(chips->getChipsHasCooked());
    chips->resumeSchedulerAndActions();
    wait(10.5);
    EXPECT_FALSE(chips->getChipsHasCooked());
    wait(0.5);
    EXPECT_TRUE(chips->getChipsHasCooked());
}

}  // namespace
