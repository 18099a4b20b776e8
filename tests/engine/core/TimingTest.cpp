// Schedules run on whole ticks of 1/60 s: counts over long runs are exact.
#include <gtest/gtest.h>

#include <vector>

#include "CorePrinters.h"
#include "TestEnv.h"

using namespace gv;

namespace {

// Runs a node in a live scene for a chosen number of frames and checks on which ticks its
// schedules fire. One frame is one tick of 1/60 s unless the director is paused or stopped, so the
// expected counts are whole numbers and need no tolerance. The tests cover rounding to ticks,
// repeats and delays, changes made from inside a call-back, and the ways time can stand still for
// a node or for everything.
struct Timing : ::testing::Test {
    gvtest::TestEnv env;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        env.run(scene);
    }
};

}  // namespace

TEST(SecondsToTicks, RoundsToTheNearestTick) {
    struct Case { float seconds; unsigned ticks; };
    // The pair around 0.025 s brackets the rounding point: 0.0249 * 60 = 1.494 gives 1 and 0.0251
    // * 60 = 1.506 gives 2. Negative times become 0, and 0.00833 s, just under half a tick, does
    // too.
    const Case cases[] = {{0, 0}, {-1, 0}, {1.0f / 60, 1}, {0.1f, 6}, {0.5f, 30}, {0.8f, 48}, {1.0f, 60},
                          {0.0249f, 1}, {0.0251f, 2}, {0.00833f, 0}, {180, 10800}};
    for (const Case& c : cases) EXPECT_EQ(Scheduler::secondsToTicks(c.seconds), c.ticks) << c.seconds;
}

TEST_F(Timing, IntervalsFireAnExactCountOverThreeMinutes) {
    int everySecond = 0, everyHalf = 0, everyFrame = 0;
    node->schedule("one", [&](float) { ++everySecond; }, 1.0f);
    node->schedule("half", [&](float) { ++everyHalf; }, 0.5f);
    node->schedule("frame", [&](float) { ++everyFrame; });
    // 10800 ticks are three minutes: 10800 / 60 = 180 and 10800 / 30 = 360. An interval that
    // drifted by a fraction of a tick on each firing would miss these counts.
    env.frames(10800);
    EXPECT_EQ(everySecond, 180);
    EXPECT_EQ(everyHalf, 360);
    EXPECT_EQ(everyFrame, 10800);
}

TEST_F(Timing, RepeatDelayAndOnceFireOnTheirTicks) {
    std::vector<std::uint64_t> repeated, delayed, once, immediate;
    // Makes a call-back that notes the scheduler's tick in the given vector. It holds the vector
    // by reference, so the vector must outlive the schedule.
    auto at = [](std::vector<std::uint64_t>& v) {
        return [&v](float) { v.push_back(Director::instance().scheduler().ticks()); };
    };
    // The scheduler may already have counted ticks, so results are compared relative to this one.
    const std::uint64_t t0 = Director::instance().scheduler().ticks();
    node->schedule("repeat", at(repeated), 0.5f, 2);          // first + 2 more
    // The delay of 0.25 s replaces the first wait and is not added to it: 15 ticks, then one
    // repeat 60 ticks later.
    node->schedule("delay", at(delayed), 1.0f, 1, 0.25f);     // at 15, then 75
    node->scheduleOnce("once", at(once), 0.1f);               // at 6 only
    node->schedule("now", at(immediate), 1.0f, 0, 0);         // next tick, once
    env.frames(300);
    auto rel = [t0](std::vector<std::uint64_t> v) {
        for (auto& t : v) t -= t0;
        return v;
    };
    EXPECT_EQ(rel(repeated), (std::vector<std::uint64_t>{30, 60, 90}));
    EXPECT_EQ(rel(delayed), (std::vector<std::uint64_t>{15, 75}));
    EXPECT_EQ(rel(once), (std::vector<std::uint64_t>{6}));
    EXPECT_EQ(rel(immediate), (std::vector<std::uint64_t>{1}));
    // An entry that has used up its calls removes itself.
    EXPECT_FALSE(node->isScheduled("repeat"));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(Timing, DtIsTheIntervalInSeconds) {
    float second = 0, frame = 0, once = 0;
    node->schedule("second", [&](float dt) { second = dt; }, 1.0f);
    node->schedule("frame", [&](float dt) { frame = dt; });
    node->scheduleOnce("once", [&](float dt) { once = dt; }, 0.5f);
    env.frames(60);
    EXPECT_FLOAT_EQ(second, 1.0f);
    EXPECT_FLOAT_EQ(frame, 1.0f / 60);
    // For a one-time call dt is its delay.
    EXPECT_FLOAT_EQ(once, 0.5f);
}

TEST_F(Timing, SchedulingAKeyAgainUpdatesItInPlace) {
    int a = 0, b = 0;
    node->schedule("k", [&](float) { ++a; }, 1.0f);
    env.frames(30);
    node->schedule("k", [&](float) { ++b; }, 1.0f);  // keeps the 30 ticks already counted
    env.frames(30);
    EXPECT_EQ(a, 0);
    // 30 + 30 ticks make up the full second. Had the second schedule() restarted the count, b
    // would still be 0 here.
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Director::instance().scheduler().countFor(node), 1u);
}

TEST_F(Timing, EntriesAddedDuringATickStartOnTheNextAndRemovedOnesNeverRunAgain) {
    std::vector<std::string> calls;
    Node* other = Node::create();
    scene->addChild(other);
    node->schedule("adder", [&](float) {
        calls.push_back("adder");
        // The call-back drops its own entry and then goes on to use its captures, so the scheduler
        // must keep the function alive until it returns.
        node->unschedule("adder");
        other->schedule("added", [&](float) { calls.push_back("added"); });
    });
    node->schedule("remover", [&](float) {
        calls.push_back("remover");
        // Runs again in the second tick, when "victim" is already gone; unscheduling a missing key
        // does no harm.
        other->unschedule("victim");
    });
    other->schedule("victim", [&](float) { calls.push_back("victim"); });
    env.frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover"}));
    calls.clear();
    env.frames(1);
    // "added" was scheduled during the first tick and first runs in this one, behind the older
    // entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
}

TEST_F(Timing, ACallbackMayRescheduleItsOwnKey) {
    int calls = 0;
    std::function<void(float)> again = [&](float) {
        ++calls;
        // Schedules the key again while its one-time entry is still being run. Ending that entry
        // must not take the new one with it.
        node->scheduleOnce("again", again, 0.5f);
    };
    node->scheduleOnce("again", again, 0.5f);
    env.frames(120);
    // Fires at ticks 30, 60, 90 and 120. The last call has already set up the next, so the key is
    // still scheduled.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(node->isScheduled("again"));
}

TEST_F(Timing, NodesOutsideTheRunningSceneDoNotFireUntilTheyJoin) {
    int calls = 0;
    Node* loose = Node::create();
    // No parent holds the node yet, so without this the pool would destroy it at the end of the
    // first frame.
    RefPtr<Node> keep(loose);
    loose->schedule("k", [&](float) { ++calls; }, 1.0f);
    env.frames(120);
    EXPECT_EQ(calls, 0);
    scene->addChild(loose);
    env.frames(60);
    // The 120 ticks spent outside the scene do not count towards the interval, so the first call
    // comes a full 60 ticks after joining.
    EXPECT_EQ(calls, 1);
}

TEST_F(Timing, PauseKeepsTheRemainingTicks) {
    std::vector<std::uint64_t> fired;
    const std::uint64_t t0 = Director::instance().scheduler().ticks();
    node->schedule("k", [&](float) { fired.push_back(Director::instance().scheduler().ticks() - t0); }, 1.0f);
    env.frames(40);
    node->pauseSchedulerAndActions();
    EXPECT_TRUE(node->isPaused());
    // Only the node is paused: the scheduler's own tick count runs on, which is why the first call
    // is noted at 40 + 500 + 20.
    env.frames(500);
    node->resumeSchedulerAndActions();
    env.frames(80);
    // 40 ticks before the pause, 20 after it: first call at 560, the next 60 later.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{560, 620}));
}

TEST_F(Timing, PausingASubtreeStopsEverythingAndResumingContinuesExactly) {
    Node* child = Node::create();
    Node* grandchild = Node::create();
    node->addChild(child);
    child->addChild(grandchild);
    int parentCalls = 0, childCalls = 0;
    node->schedule("p", [&](float) { ++parentCalls; }, 1.0f);
    child->schedule("c", [&](float) { ++childCalls; }, 0.5f);
    grandchild->runAction(MoveBy::create(2.0f, {120, 0}));

    // Visits a node and everything below it. A lambda cannot name itself, so it is passed in as
    // self, and the return type is written out because it could not be deduced from a body that
    // calls itself.
    auto walk = [](Node* n, bool pause, auto& self) -> void {
        if (pause) n->pauseSchedulerAndActions();
        else n->resumeSchedulerAndActions();
        for (Node* c : n->getChildren()) self(c, pause, self);
    };
    env.frames(45);
    walk(node, true, walk);
    env.frames(600);
    EXPECT_EQ(parentCalls, 0);
    EXPECT_EQ(childCalls, 1);
    // The move covers 120 units in 120 ticks, so it stands at 45 after 45 ticks, and the 600
    // paused frames add nothing.
    EXPECT_FLOAT_EQ(grandchild->getPositionX(), 45.0f);
    walk(node, false, walk);
    env.frames(75);  // 120 ticks of running in all
    EXPECT_EQ(parentCalls, 2);
    EXPECT_EQ(childCalls, 4);
    EXPECT_EQ(grandchild->getPosition(), Vec2(120, 0));
}

TEST_F(Timing, DirectorPauseStopsTimeButCountsFrames) {
    int calls = 0;
    node->schedule("k", [&](float) { ++calls; });
    Director::instance().pause();
    env.frames(10);
    EXPECT_EQ(calls, 0);
    Director::instance().resume();
    env.frames(10);
    // Exactly 10: the ticks missed during the pause are not made up afterwards.
    EXPECT_EQ(calls, 10);
}

TEST_F(Timing, StoppedAnimationMakesTickDoNothing) {
    int calls = 0;
    node->schedule("k", [&](float) { ++calls; });
    const auto frames = Director::instance().getTotalFrames();
    Director::instance().stopAnimation();
    env.frames(10);
    EXPECT_EQ(calls, 0);
    // While stopped, even the frame count stands still.
    EXPECT_EQ(Director::instance().getTotalFrames(), frames);
    Director::instance().startAnimation();
    env.frames(1);
    EXPECT_EQ(calls, 1);
}
