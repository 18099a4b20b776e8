// Who keeps what alive: call-backs that remove their own node, cleanup, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorePrinters.h"
#include "TestEnv.h"

using namespace gv;

namespace {

// Counts live instances, and scribbles on its own members after a removal to show that
// the object is still there.
class Tracked : public Node {
public:
    static Tracked* create() { return makeAuto<Tracked>(); }
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // Shared by the tests of this program run, so each test that reads it sets it to 0 first.
    static int alive;
    // Written by call-backs after they have removed their node; the write itself needs the object
    // to be alive still.
    int afterRemoval = 0;
};
int Tracked::alive = 0;

// Gives each test a fresh environment with an empty scene already running, so a node added to the
// scene is live at once. Tests that use plain TEST reset the counter themselves.
struct Ownership : ::testing::Test {
    gvtest::TestEnv env;
    Scene* scene = nullptr;
    void SetUp() override {
        Tracked::alive = 0;
        scene = Scene::create();
        env.run(scene);
    }
};

}  // namespace

TEST(Ref, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
    gvtest::TestEnv env;
    Tracked::alive = 0;
    Tracked* loose = Tracked::create();
    Tracked* kept = Tracked::create();
    // Adds a second reference beside the pool's. When the frame ends the pool gives up its own,
    // which leaves kept at 1 and destroys loose.
    kept->retain();
    EXPECT_TRUE(AutoreleasePool::instance().contains(loose));
    env.frames(1);
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, ArraysAndPointersRetain) {
    gvtest::TestEnv env;
    Tracked::alive = 0;
    {
        // The inner block ends the list's life before the last check, so its destructor has to
        // release the element still in it.
        RefVector<Tracked> list;
        list.pushBack(Tracked::create());
        list.pushBack(Tracked::create());
        RefPtr<Tracked> held(list.at(0));
        env.frames(1);
        EXPECT_EQ(Tracked::alive, 2);
        // The list lets go of its first element, but held still has it, so both stay alive until
        // held is reset.
        list.erase(0);
        EXPECT_EQ(Tracked::alive, 2);
        held.reset();
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// makeAuto runs init() and returns null when that returns false, so a caller of a type whose init
// can fail has to check the result.
TEST(Ref, FailedInitGivesNothing) {
    EngineContext engine;
    struct Refuses : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(makeAuto<Refuses>(), nullptr);
}

TEST_F(Ownership, ScheduleThatRemovesItsNodeRunsToItsEnd) {
    Tracked* node = Tracked::create();
    scene->addChild(node);
    int laterCalls = 0;
    // Added before "later", so it runs first in the tick and the removal comes before the other
    // entry's turn.
    node->schedule("bye", [node](float) {
        node->removeFromParent();
        node->afterRemoval = 1;  // still alive: the engine holds it around the call
    });
    node->schedule("later", [&](float) { ++laterCalls; });
    env.frames(3);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(laterCalls, 0);  // removed with cleanup: its other entries never run
}

TEST_F(Ownership, CallFuncThatRemovesItsNodeRunsToItsEnd) {
    Tracked* node = Tracked::create();
    scene->addChild(node);
    int after = 0;
    // Both steps are instant and could run in the same tick. The removal cleans up the node's
    // actions, so the sequence must stop before its second step.
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) {
                                         n->removeFromParent();
                                         static_cast<Tracked*>(n)->afterRemoval = 1;
                                     }),
                                     CallFunc::create([&] { ++after; })));
    env.frames(2);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(after, 0);
}

TEST_F(Ownership, RemovingWithCleanupEndsTheSubtreesSchedulesAndActions) {
    Tracked* parent = Tracked::create();
    Tracked* child = Tracked::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Without these two references the nodes could be gone after the removal, and the test still
    // has to query them and put them back.
    RefPtr<Tracked> keepParent(parent);
    RefPtr<Tracked> keepChild(child);
    int calls = 0;
    parent->schedule("p", [&](float) { ++calls; });
    child->schedule("c", [&](float) { ++calls; });
    child->runAction(MoveBy::create(1.0f, {60, 0}));
    parent->removeFromParent();
    EXPECT_FALSE(parent->isScheduled("p"));
    EXPECT_FALSE(child->isScheduled("c"));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    // Back in the running scene, nothing may start up again: cleanup dropped the schedules and the
    // move for good, in the child as well as in the removed parent.
    scene->addChild(parent);
    env.frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(child->getPosition(), Vec2(0, 0));
}

TEST_F(Ownership, RemovingWithoutCleanupKeepsThemForLater) {
    Node* node = Node::create();
    RefPtr<Node> keep(node);
    scene->addChild(node);
    int calls = 0;
    node->schedule("k", [&](float) { ++calls; });
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    env.frames(10);
    // With false the schedule and the move are kept and merely wait while the node is off the
    // scene.
    node->removeFromParentAndCleanup(false);
    env.frames(10);  // off the scene: time stands still for it
    EXPECT_EQ(calls, 10);
    scene->addChild(node);
    env.frames(10);
    EXPECT_EQ(calls, 20);
    // The move covers 60 units in 60 ticks, one per tick. It ran for 10 ticks before the removal
    // and 10 after the return, so it stands at 20.
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
}

TEST_F(Ownership, DestructionCancelsEverythingTheNodeOwns) {
    Tracked* node = Tracked::create();
    Node* other = Node::create();
    scene->addChild(node);
    scene->addChild(other);
    // Destroyed mid-tick by another node's call-back, before its own entries come up.
    other->scheduleOnce("killer", [node](float) { node->removeFromParentAndCleanup(false); }, 0);
    int calls = 0;
    node->schedule("k", [&](float) { ++calls; });
    // Repeats without end, so it cannot have finished by itself. As the removal skips cleanup, the
    // node's destruction has to clear away the action and the schedule.
    node->runAction(RepeatForever::create(Blink::create(1.0f, 3)));
    env.frames(5);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(calls, 0);
    // The node is destroyed by now, so its pointer can serve only as a key to look up, not be
    // followed.
    EXPECT_EQ(Director::instance().scheduler().countFor(node), 0u);
}

TEST_F(Ownership, ScenesReplacedDestroyTheirTrees) {
    Tracked* node = Tracked::create();
    scene->addChild(node);
    node->schedule("k", [](float) {});
    node->runAction(RepeatForever::create(DelayTime::create(1)));
    // No frame is run after this, so replacing the scene must itself bring the old tree down, even
    // with an endless action and a schedule attached to the node.
    env.run(Scene::create());
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(EndOfRun, DestroysTheSceneAndTheNextRunStartsFromDefaults) {
    gvtest::TestEnv env;
    Tracked::alive = 0;
    Director& old = Director::instance();
    Scene* scene = Scene::create();
    scene->addChild(Tracked::create());
    env.run(scene);
    Tracked::create();  // waiting in the pool
    // Moves each setting away from the default that is checked after the new run starts, so a
    // value carried over would show.
    old.setFrameSize({1600, 960});
    old.setDesignResolution({1024, 768});
    old.setHasView(true);
    old.pause();
    old.stopAnimation();
    old.setAnimationInterval(1.0 / 30);
    // Ends the run while one tracked node is in the scene and another is held only by the pool;
    // both must go. The reference old is not to be used after this.
    env.engine.reset();
    EXPECT_EQ(Tracked::alive, 0);
    env.newRun(gvtest::localTimeOf(2026, 3, 10));
    Director& d = Director::instance();
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getTotalFrames(), 0u);
    EXPECT_EQ(d.getFrameSize(), Size(800, 480));
    EXPECT_EQ(d.getWinSize(), Size(800, 480));
    EXPECT_FALSE(d.hasView());
    EXPECT_FALSE(d.isPaused());
    EXPECT_TRUE(d.isAnimating());
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
}
