/*
 * Runs a smoke emitter on the test clock and checks it by its particle count and by the pixels it
 * lights. Amounts are compared with bounds, since the exact place of each puff is left to chance.
 * The remaining tests cover pausing, stopping, restarting and the shared random sequence.
 */
#include "RenderFixture.h"

#include <stdlib.h>

namespace gvtest {
namespace {

class ParticleSmokeTest : public RenderTest {
protected:
    gv::ParticleSmoke* smoke() {
        gv::ParticleSmoke* s = gv::ParticleSmoke::create();
        EXPECT_NE(s, nullptr);
        s->setPosition(400, 100);
        return s;
    }
    // Lit pixels above and below the emitter.
    std::pair<int, int> litAboveBelow() const {
        int above = 0, below = 0;
        // Rows are flipped to design y and compared with the emitter's 100: row 379 is at 101 and
        // counts as above, row 380 is at 100 and counts as below.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x)
                if (!(target_->pixelAt(x, y) == kBlackPixel)) (480 - y > 100 ? above : below)++;
        return {above, below};
    }
};

TEST_F(ParticleSmokeTest, PuffsRiseFromTheEmitter) {
    gv::ParticleSmoke* s = smoke();
    show(s);
    EXPECT_TRUE(s->isActive());
    env_.wait(2);
    EXPECT_GT(s->particleCount(), 10u);
    EXPECT_LE(s->particleCount(), 80u);
    draw();
    const auto [above, below] = litAboveBelow();
    EXPECT_GT(above, 500);
    EXPECT_GT(above, below * 4);
}

TEST_F(ParticleSmokeTest, NeverExceedsItsMaximum) {
    gv::ParticleSmoke* s = gv::ParticleSmoke::create(5);
    // The rate is far higher than five particles need, so the maximum is what limits the count.
    s->setEmissionRate(200);
    show(s);
    env_.wait(1);
    EXPECT_EQ(s->particleCount(), 5u);
}

TEST_F(ParticleSmokeTest, PausingTheNodeFreezesTheSmoke) {
    gv::ParticleSmoke* s = smoke();
    show(s);
    env_.wait(1);
    s->pauseSchedulerAndActions();
    draw();
    const int before = litPixels();
    const unsigned count = s->particleCount();
    env_.wait(1);
    draw();
    EXPECT_EQ(s->particleCount(), count);
    EXPECT_EQ(litPixels(), before);
    s->resumeSchedulerAndActions();
    env_.wait(1);
    draw();
    EXPECT_NE(litPixels(), before);
}

TEST_F(ParticleSmokeTest, StoppedSmokeFadesAwayAndCanStartAgain) {
    gv::ParticleSmoke* s = smoke();
    show(s);
    env_.wait(1);
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    // Stopping ends only the supply; particles already out live on until their time is up, hence
    // the wait.
    env_.wait(4);
    EXPECT_EQ(s->particleCount(), 0u);
    s->resetSystem();
    env_.wait(1);
    EXPECT_GT(s->particleCount(), 0u);
}

TEST_F(ParticleSmokeTest, LeavesTheGamesRandomSequenceAlone) {
    srand48(42);
    const long expected = lrand48();
    // Seeding again restarts the sequence. Had the smoke taken even one number from it, the next
    // one would differ from the expected first.
    srand48(42);
    gv::ParticleSmoke* s = smoke();
    show(s);
    env_.wait(2);
    draw();
    EXPECT_EQ(lrand48(), expected);
}

}  // namespace
}  // namespace gvtest
