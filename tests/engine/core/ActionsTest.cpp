// Actions step on whole ticks and pass leftover ticks on, so composed timings are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorePrinters.h"
#include "TestEnv.h"

using namespace gv;

namespace {

// Records update() calls of a timed action, to see exactly when it starts and ends.
class Probe : public FiniteTimeAction {
public:
    // The probe is autoreleased, so the test never deletes it. It writes into the caller's vector,
    // which must outlive the running action.
    static Probe* create(float seconds, std::vector<float>* log) {
        auto* p = new Probe(seconds, log);
        p->autorelease();
        return p;
    }
    const char* name() const override { return "Probe"; }
    // One entry per call, holding the progress passed in, so the log shows both how often the
    // action was updated and with what values.
    void update(float t) override { log_->push_back(t); }

private:
    Probe(float s, std::vector<float>* log) : FiniteTimeAction(s), log_(log) {}
    std::vector<float>* log_;
};

// Puts one node into a running scene, since a node's actions advance only while it runs. Tests
// step time with env.frames() and read tick numbers relative to the end of SetUp().
struct Actions : ::testing::Test {
    gvtest::TestEnv env;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::uint64_t> callTicks;
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        env.run(scene);
        // Taken after the scene has started, so the frames used to start it don't count and
        // frame() begins at 0 in each test.
        start = Director::instance().getTotalFrames();
    }
    std::uint64_t frame() const { return Director::instance().getTotalFrames() - start; }
    // The call-back runs inside tick(), before the frame counter moves on.
    CallFunc* mark() { return CallFunc::create([this] { callTicks.push_back(frame() + 1); }); }
    std::uint64_t start = 0;
};

}  // namespace

// At 60 ticks a second, 0.8 s is 48 ticks. After 47 the node must still be short of the target,
// and the 48th must land on it exactly, without rounding error.
TEST_F(Actions, MoveToEndsExactlyOnItsTargetOnFrame48) {
    std::vector<float> updates;
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(0.8f, {333.3f, 77.7f}));
    node->runAction(Probe::create(0.8f, &updates));
    env.frames(47);
    EXPECT_NE(node->getPosition(), Vec2(333.3f, 77.7f));
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    env.frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(333.3f, 77.7f));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The probe runs for the same time as the move: one update per tick, with no extra one at the
    // start, and the final 1.0 delivered exactly once, as the last value.
    ASSERT_EQ(updates.size(), 48u);
    EXPECT_EQ(std::count(updates.begin(), updates.end(), 1.0f), 1);
    EXPECT_EQ(updates.back(), 1.0f);
}

// Each move lasts 0.1 s, or 6 ticks. The first ends on tick 6 and the second on tick 12, and the
// call-back shares tick 12 because an instant action uses no time. A tick lost at either joint
// would show as 13 or 14.
TEST_F(Actions, SequencePassesLeftoverTicksOn) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}), mark()));
    env.frames(6);
    // y is still 0: the second move gets no time from the tick that ends the first.
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    env.frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(callTicks, (std::vector<std::uint64_t>{12}));
}

// Both call-backs read frame() directly, without the 1 that mark() adds, so the first tick reads
// as 0.
TEST_F(Actions, InstantActionsInARowRunInTheSameTick) {
    std::vector<std::string> order;
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back("a@" + std::to_string(frame())); }),
                                     CallFuncN::create([&](Node* n) {
                                         EXPECT_EQ(n, node);
                                         order.push_back("b@" + std::to_string(frame()));
                                     })));
    // More frames than needed, to show that neither call-back runs again.
    env.frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a@0", "b@0"}));
}

// The 30-tick move and the 60-tick scale start together, and the spawn's length is the longer of
// the two. At tick 30 the move is complete while the scale is half way from 1 to 2, which gives
// 1.5.
TEST_F(Actions, SpawnRunsTogetherAndEndsWithTheLongest) {
    auto* spawn = Spawn::create(MoveBy::create(0.5f, {30, 0}), ScaleTo::create(1.0f, 2.0f));
    EXPECT_EQ(spawn->durationTicks(), 60u);
    node->runAction(Sequence::create(spawn, mark()));
    env.frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    env.frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(callTicks, (std::vector<std::uint64_t>{60}));
}

// A round is 0.25 s, or 15 ticks, so the inner mark fires at 15, 30 and 45. The outer mark follows
// the third round within the same tick, hence the second 45. Each round moves on from where the
// last one ended, so x adds up to 3.
TEST_F(Actions, RepeatRestartsItsInnerActionEachRound) {
    node->runAction(Sequence::create(
        Repeat::create(Sequence::create(MoveBy::create(0.25f, {1, 0}), mark()), 3), mark()));
    env.frames(100);
    EXPECT_EQ(node->getPosition(), Vec2(3, 0));
    EXPECT_EQ(callTicks, (std::vector<std::uint64_t>{15, 30, 45, 45}));
}

// Call i, counted from 0, must fall on tick 60 * (i + 1), up to 600. A period that lost even one
// tick per round would drift to 610 by the tenth call.
TEST_F(Actions, RepeatForeverKeepsItsPeriod) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), mark())));
    env.frames(600);
    ASSERT_EQ(callTicks.size(), 10u);
    for (std::size_t i = 0; i < callTicks.size(); ++i) EXPECT_EQ(callTicks[i], 60 * (i + 1));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// An action without length never uses up the tick, so the repeat has to stop after one round per
// tick instead of looping on the time left over.
TEST_F(Actions, RepeatForeverOfAnInstantRunsOncePerTick) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    env.frames(5);
    EXPECT_EQ(calls, 5);
}

// seen[i] is the state after tick i + 1. The samples keep clear of the switch in the middle of
// each slice, and seen[59] is the state once the blink has ended.
TEST_F(Actions, BlinkTogglesAndRestoresVisibility) {
    std::vector<bool> seen;
    node->runAction(Blink::create(1.0f, 2));
    for (int i = 0; i < 60; ++i) {
        env.frames(1);
        seen.push_back(node->isVisible());
    }
    // Two slices of 30 ticks: hidden in the first half of each, shown in the second.
    EXPECT_FALSE(seen[0]);
    EXPECT_FALSE(seen[13]);
    EXPECT_TRUE(seen[16]);
    EXPECT_FALSE(seen[31]);
    EXPECT_TRUE(seen[46]);
    EXPECT_TRUE(seen[59]);

    // Starting from hidden shows that the node's earlier state is restored, rather than visibility
    // simply being turned on.
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 3));
    env.frames(20);
    node->stopAllActions();  // a blink cut short restores too
    EXPECT_FALSE(node->isVisible());
}

// All three last 30 ticks, so tick 15 is the midpoint: opacity 255 / 2 = 127.5 gives 128, red goes
// 0 to 200 through 100, and blue 200 to 0 through 100.
TEST_F(Actions, FadeTintAndScaleReachTheirEnds) {
    node->setColor({0, 100, 200});
    node->runAction(Spawn::create({FadeOut::create(0.5f), TintTo::create(0.5f, {200, 100, 0}),
                                   ScaleTo::create(0.5f, 0.5f, 3.0f)}));
    env.frames(15);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    env.frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), (Color3B{200, 100, 0}));
    EXPECT_EQ(node->getScaleX(), 0.5f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    node->runAction(FadeIn::create(0.25f));
    env.frames(15);
    EXPECT_EQ(node->getOpacity(), 255);
}

// Two seconds are 120 ticks for a turn of 180 degrees, so 1.5 degrees a tick.
TEST_F(Actions, OrbitCameraFlipsInTwoDAndRestoresExactly) {
    node->setScale(0.8f);
    node->setSkewX(0);
    node->runAction(OrbitCamera::create(2.0f, 10, 0, 0, 180, 0, 90));
    env.frames(60);  // half way: Z at 90 degrees, edge-on
    EXPECT_NEAR(node->getScaleX(), 0.0f, 1e-5);
    EXPECT_GT(node->getSkewX(), 0.0f);
    env.frames(30);  // Z at 135 degrees: the back is shown
    EXPECT_LT(node->getScaleX(), 0.0f);
    env.frames(30);
    // The view was mirrored 30 ticks earlier, yet the finished action leaves the node's own
    // positive scale and zero skew, compared exactly and not with a tolerance.
    EXPECT_EQ(node->getScaleX(), 0.8f);
    EXPECT_EQ(node->getScaleY(), 0.8f);
    EXPECT_EQ(node->getSkewX(), 0.0f);
}

// The move covers 1 point a tick. Stopping it after 30 ticks leaves the node at x = 30: it neither
// jumps to the end nor goes back. The untagged delay is not affected.
TEST_F(Actions, TagsFindAndStopActions) {
    auto* a = node->runAction(MoveBy::create(1.0f, {60, 0}));
    a->setTag(7);
    node->runAction(DelayTime::create(1.0f));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    env.frames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    env.frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

// Actions given to a node outside the running scene are kept but get no time. The 60 idle frames
// aren't made up later: 10 ticks after joining the scene, the move is 10 of its 30 ticks along.
TEST_F(Actions, ActionsRunBeforeTheNodeRunsStartWhenItDoes) {
    Node* loose = Node::create();
    // The node has no parent for 60 frames, so this reference keeps it alive when the autorelease
    // pool lets go.
    RefPtr<Node> keep(loose);
    loose->runAction(MoveBy::create(0.5f, {30, 0}));
    env.frames(60);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    EXPECT_EQ(loose->numberOfRunningActions(), 1u);
    scene->addChild(loose);
    env.frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 0));
}

// The move lasts 10 ticks at 1 point each. Started from a call-back in tick 1, it must wait for
// tick 2, so x is 0 and then 1.
TEST_F(Actions, ActionsRunDuringATickTakeTheirFirstStepNextTick) {
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(1.0f / 6, {10, 0})); }));
    env.frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    env.frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(1, 0));
}

// After the call-back stops everything, the sequence must not go on to its next steps. 70 frames
// would be enough for the 60-tick move to show if it did.
TEST_F(Actions, CallbackStoppingItsOwnSequenceEndsIt) {
    int after = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; }), MoveBy::create(1.0f, {5, 5})));
    env.frames(70);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}
