#include "RenderFixture.h"

#include "gv/DrawList.h"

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

// The middles of the puffs drawn, in design points.
class PuffNotes : public gv::Renderer {
public:
    const char* name() const override { return "puff notes"; }
    gv::Size targetSize() const override { return {800, 480}; }
    void clear(gv::Color3B) override { middles.clear(); }
    void drawTexture(gv::Texture*, const gv::Rect&, gv::Size quad, const gv::Affine& world, gv::Color3B, unsigned char,
                     bool, bool) override {
        middles.push_back({world.tx + quad.width / 2, world.ty + quad.height / 2});
    }
    void drawTriangles(gv::Texture*, const std::vector<Vertex>&, gv::Color3B, unsigned char) override {}
    void fillRect(const gv::Rect&, const gv::Affine&, gv::Color3B, unsigned char) override {}
    void present() override {}
    std::vector<gv::Vec2> middles;
};

// A puff is born at the emitter's height, faded out, and rises by the same step each frame
// from the next one on: the first time it shows it is one step up.
TEST_F(ParticleSmokeTest, APuffRisesFromTheFrameAfterItsBirth) {
    gv::ParticleSmoke* s = smoke();  // 20 puffs a second: one every third frame
    show(s);
    PuffNotes notes;
    for (int frame = 0; frame < 6 && notes.middles.empty(); ++frame) {
        env_.frames(1);
        gv::Director::instance().drawScene(notes);
    }
    ASSERT_EQ(notes.middles.size(), 1u);
    const float first = notes.middles[0].y;
    env_.frames(1);
    gv::Director::instance().drawScene(notes);
    ASSERT_EQ(notes.middles.size(), 1u);
    const float step = notes.middles[0].y - first;
    EXPECT_GT(step, 20.0f / 60);  // it rises at 20 to 40 points a second
    EXPECT_NEAR(first - 100, step, 1e-4);
}

// Where the puffs have risen to is worked out when they are drawn: a smoke drawn at every
// frame and one drawn only at the end show the same puffs in the same places, the emitter
// moved and stopped for a while on the way.
TEST_F(ParticleSmokeTest, ThePuffsAreTheSameDrawnEveryFrameOrOnlyAtTheEnd) {
    gv::RefPtr<gv::Texture> puff(gv::Texture::createWithImage(gv::Image(8, 8)));  // one picture for both
    auto play = [&](bool drawEveryFrame) {
        gv::ParticleSmoke* s = smoke();
        s->setTexture(puff.get());
        show(s);
        gv::DrawList list;
        for (int frame = 1; frame <= 400; ++frame) {
            if (frame == 90) s->setPosition(300, 140);  // puffs already out stay where they are
            if (frame == 200) s->stopSystem();
            if (frame == 260) s->resetSystem();
            env_.frames(1);
            if (drawEveryFrame || frame == 400) gv::Director::instance().drawScene(list);
        }
        EXPECT_GT(list.size(), 20u);
        return list;
    };
    const gv::DrawList everyFrame = play(true);
    const gv::DrawList once = play(false);
    EXPECT_TRUE(everyFrame == once);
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
