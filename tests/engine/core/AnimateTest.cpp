// Frame animations on a sprite: every frame on screen for the same number of ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"

using namespace gv;

namespace {

// Runs a scene with one sprite that starts on RQSausage1.png, the picture the restore test expects
// to see again.
struct Animating : ::testing::Test {
    gvtest::TestEnv env;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    void SetUp() override {
        scene = Scene::create();
        sprite = Sprite::create("RQSausage1.png");
        // A fatal failure here also keeps the test body from running with a null sprite.
        ASSERT_NE(sprite, nullptr);
        scene->addChild(sprite);
        env.run(scene);
    }
    // Every picture gets the same delay. One that can't be loaded adds no frame, so the animation
    // may be shorter than the list.
    Animation* frames(const std::vector<std::string>& files, float delay) {
        Animation* a = Animation::create(delay);
        for (const auto& f : files) a->addSpriteFrameWithFileName(f);
        return a;
    }
    // The picture shown after each of the next n ticks.
    std::vector<std::string> shown(unsigned n) {
        std::vector<std::string> out;
        // The tick comes before the read, so out[0] is the picture after tick 1; the picture shown
        // before it isn't included.
        for (unsigned i = 0; i < n; ++i) {
            env.frames(1);
            out.push_back(sprite->imageName());
        }
        return out;
    }
};

}  // namespace

// Two frames of 0.25 s make 15 ticks each. The first is already up before tick 1, so only ticks 1
// to 14 still show it, and tick 15, seen[14], brings the second.
TEST_F(Animating, FramesChangeOnExactTicksAndEndOnTheLast) {
    Animation* a = frames({"RQGameViewCustomer110.png", "RQGameViewCustomer111.png"}, 0.25f);
    auto* animate = Animate::create(a);
    EXPECT_EQ(animate->durationTicks(), 30u);
    sprite->runAction(animate);
    EXPECT_EQ(sprite->imageName(), "RQGameViewCustomer110.png");  // the first frame at once
    // One tick more than the animation lasts, to see that the last picture stays.
    const auto seen = shown(31);
    EXPECT_EQ(std::count(seen.begin(), seen.begin() + 30, "RQGameViewCustomer110.png"), 14);
    EXPECT_EQ(seen[14], "RQGameViewCustomer111.png");
    EXPECT_EQ(seen[30], "RQGameViewCustomer111.png");
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

// Each picture lasts 6 ticks. The original returns on tick 12 itself, the tick that ends the
// animation, not one later.
TEST_F(Animating, RestoresTheOriginalFrameWhenAsked) {
    Animation* a = frames({"RQSausage2.png", "RQSausage3.png"}, 0.1f);
    a->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(a));
    const auto seen = shown(12);
    EXPECT_EQ(seen[0], "RQSausage2.png");
    EXPECT_EQ(seen[6], "RQSausage3.png");
    EXPECT_EQ(seen[11], "RQSausage1.png");
}

// A round is 8 * 6 = 48 ticks. For example, frame 47 gives 47 / 6 = 7, the eighth picture, and
// frame 48 wraps to the first.
TEST_F(Animating, EndlessAnimationGivesEachFrameEqualTime) {
    std::vector<std::string> files;
    for (int i = 1; i <= 8; ++i) files.push_back("RQSausage" + std::to_string(i) + ".png");
    sprite->runAction(RepeatForever::create(Animate::create(frames(files, 0.1f))));
    // Starting with the picture before any tick makes index i the number of the drawn frame.
    std::vector<std::string> seen{sprite->imageName()};
    const auto later = shown(96 - 1);
    seen.insert(seen.end(), later.begin(), later.end());
    // Drawn frames 0..95: two rounds, each picture on screen for 6 frames in a row.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], files[(i / 6) % 8]) << "frame " << i;
}

// The unknown file is dropped without failing the animation, and animating nothing gives null.
TEST_F(Animating, MissingPicturesAreLeftOut) {
    Animation* a = frames({"RQSausage2.png", "NoSuchPicture.png"}, 0.1f);
    EXPECT_EQ(a->frames().size(), 1u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}
