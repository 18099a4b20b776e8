// Touch dispatch (targeted with priority and swallow, then multi-touch) and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CorePrinters.h"
#include "TestEnv.h"

using namespace gv;

namespace {

using Calls = std::vector<std::string>;

// A layer that writes every touch hook it gets into a shared log as "<name> <hook>".
class Handler : public Layer {
public:
    // claims is what onTouchBegan() will answer: true takes the touch, so its later moves and end
    // come here too.
    static Handler* create(std::string name, Calls* log, bool claims = true) {
        auto* h = new Handler;
        h->init();
        h->name_ = std::move(name);
        h->log_ = log;
        h->claims_ = claims;
        h->autorelease();
        return h;
    }
    bool onTouchBegan(Touch*) override {
        // Noted before the call-back runs, so the entry is there even if the call-back removes
        // this layer or changes the handlers.
        note("began");
        if (onBegan) onBegan();
        // Read after onBegan, so the layer must still be alive here even when the call-back has
        // taken it out of the scene.
        return claims_;
    }
    void onTouchMoved(Touch*) override { note("moved"); }
    void onTouchEnded(Touch*) override { note("ended"); }
    void onTouchCancelled(Touch*) override { note("cancelled"); }
    void onTouchesBegan(const TouchSet& t) override { note("touchesBegan", t); }
    void onTouchesMoved(const TouchSet& t) override { note("touchesMoved", t); }
    void onTouchesEnded(const TouchSet& t) override { note("touchesEnded", t); }
    void onTouchesCancelled(const TouchSet& t) override { note("touchesCancelled", t); }
    void keyBackClicked() override {
        note("back");
        if (onBack) onBack();
    }
    std::function<void()> onBegan, onBack;

private:
    void note(const std::string& what) { log_->push_back(name_ + " " + what); }
    // Adds the number of touches in the set, as in "touchesBegan(1)".
    void note(const std::string& what, const TouchSet& t) { note(what + "(" + std::to_string(t.size()) + ")"); }
    std::string name_;
    Calls* log_ = nullptr;
    bool claims_ = true;
};

// Every handler made here shares one log, so its order is the order of dispatch across layers.
struct Input : ::testing::Test {
    gvtest::TestEnv env;
    Scene* scene = nullptr;
    Calls log;
    void SetUp() override {
        scene = Scene::create();
        env.run(scene);
    }
    // The layer joins the running scene before it registers, so it hears the very next touch.
    Handler* targeted(const std::string& name, int priority, bool swallows, bool claims = true) {
        Handler* h = Handler::create(name, &log, claims);
        scene->addChild(h);
        h->registerTargetedTouch(priority, swallows);
        return h;
    }
    // Gets touches as sets, after the targeted handlers have had their turn.
    Handler* standard(const std::string& name) {
        Handler* h = Handler::create(name, &log);
        scene->addChild(h);
        h->setTouchEnabled(true);
        return h;
    }
    // Empties the log as it returns it, so each check sees only what happened since the last one.
    Calls take() { return std::exchange(log, {}); }
};

}  // namespace

// The lower number goes first, so "front" at -2 comes before "back" at -1. When it swallows a
// touch it has claimed, neither "back" nor the multi-touch layer hears of it, not even its end.
TEST_F(Input, SwallowingHandlerKeepsTheTouchFromLaterOnes) {
    struct Case { bool swallows; Calls seen; };
    const Case cases[] = {
        {true, {"front began", "front ended"}},
        {false, {"front began", "back began", "multi touchesBegan(1)", "front ended", "back ended",
                 "multi touchesEnded(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallows ? "swallowing" : "not swallowing");
        // Removes the handlers of the previous case, which would otherwise still answer.
        scene->removeAllChildren();
        targeted("back", -1, false);
        targeted("front", -2, c.swallows);
        standard("multi");
        log.clear();
        env.tap(100, 100);
        EXPECT_EQ(take(), c.seen);
    }
}

// Among equals, targeted handlers are called in reverse order of registration, for the end of the
// touch as well as its start. Multi-touch layers come after them, in the order they were enabled.
TEST_F(Input, EqualPriorityGoesToTheLatestRegisteredFirst) {
    targeted("first", -1, false);
    targeted("second", -1, false);
    targeted("third", -1, false);
    standard("multiA");
    standard("multiB");
    env.tap(10, 10);
    EXPECT_EQ(take(), (Calls{"third began", "second began", "first began", "multiA touchesBegan(1)",
                           "multiB touchesBegan(1)", "third ended", "second ended", "first ended",
                           "multiA touchesEnded(1)", "multiB touchesEnded(1)"}));
}

// "declines" swallows but returns false, and swallowing counts only together with a claim, so the
// touch goes on to "claims". From then on only the claimer is called, and the cancel ends the
// touch for good.
TEST_F(Input, OnlyTheClaimingHandlerFollowsTheTouch) {
    targeted("declines", -3, true, false);
    targeted("claims", -1, true);
    Director& d = Director::instance();
    d.touchBegan(4, {5, 5});
    d.touchMoved(4, {6, 6});
    d.touchMoved(99, {6, 6});  // no such finger: ignored
    d.touchCancelled(4, {6, 6});
    d.touchEnded(4, {6, 6});  // already gone
    EXPECT_EQ(take(), (Calls{"declines began", "claims began", "claims moved", "claims cancelled"}));
}

// The log holds the start at (10, 20), then the previous and current points of the move, then the
// start point again as read at the end. The end point (50, 60) is never logged.
TEST_F(Input, TouchesKeepTheirPathInDesignSpace) {
    std::vector<Vec2> seen;
    struct Follower : Layer {
        std::vector<Vec2>* seen;
        bool onTouchBegan(Touch* t) override { seen->push_back(t->getLocation()); return true; }
        void onTouchMoved(Touch* t) override { seen->push_back(t->getPreviousLocation()); seen->push_back(t->getLocation()); }
        void onTouchEnded(Touch* t) override { seen->push_back(t->getStartLocation()); }
    };
    auto* f = new Follower;
    f->init();
    f->seen = &seen;
    f->autorelease();
    scene->addChild(f);
    f->registerTargetedTouch(0, true);
    Director& d = Director::instance();
    d.touchBegan(1, {10, 20});
    d.touchMoved(1, {30, 40});
    d.touchEnded(1, {50, 60});
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {30, 40}, {10, 20}}));
}

// In the first tap "late" stays silent although its -3 would put it first, and "b" is skipped
// although its turn had not yet come. In the second tap "late" leads by priority.
TEST_F(Input, ChangesDuringADispatchTakeEffectAfterIt) {
    Handler* a = targeted("a", -2, false);
    Handler* b = targeted("b", -1, false);
    a->onBegan = [&] {
        b->unregisterTouch();           // never called again, not even in this dispatch
        targeted("late", -3, false);    // heard from the next touch on
    };
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"a began", "a ended"}));
    // Otherwise the second tap would register one more "late" handler.
    a->onBegan = nullptr;
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"late began", "a began", "late ended", "a ended"}));
}

// h claims and swallows the first touch and then leaves, so nobody hears its end: "after" was
// never offered it.
TEST_F(Input, AHandlerThatRemovesItsLayerIsSafe) {
    Handler* h = targeted("h", -1, true);
    Handler* after = targeted("after", 0, false);
    h->onBegan = [h] { h->removeFromParent(); };
    env.tap(1, 1);
    // Lets the frame's autorelease pool drain, so the second tap comes after the removed layer has
    // been let go.
    env.frames(1);
    EXPECT_EQ(take(), (Calls{"h began"}));  // the claim left with the layer
    (void)after;
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"after began", "after ended"}));
}

// Follows one layer in and out of the scene: silent outside, heard inside, silent again once
// removed, and silent inside after both kinds of touch are switched off.
TEST_F(Input, OnlyLayersInTheRunningSceneAreRegistered) {
    Handler* off = Handler::create("off", &log);
    // Keeps the layer alive while it has no parent, both before it is added and after it is
    // removed.
    RefPtr<Handler> keep(off);
    off->registerTargetedTouch(-1, true);
    off->setTouchEnabled(true);
    env.tap(1, 1);
    EXPECT_EQ(take(), Calls{});
    scene->addChild(off);  // remembered registrations take effect on enter
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"off began", "off ended"}));
    off->registerTargetedTouch(-5, false);  // a second registration does not double up
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"off began", "off ended"}));
    // Removes the layer without cleaning it up, as it is added again below.
    off->removeFromParentAndCleanup(false);
    env.tap(1, 1);
    EXPECT_EQ(take(), Calls{});
    scene->addChild(off);
    off->setTouchEnabled(false);
    off->unregisterTouch();
    env.tap(1, 1);
    EXPECT_EQ(take(), Calls{});
}

// Pausing a layer stops its schedules and actions but doesn't cut it off from touches.
TEST_F(Input, StandardHandlersAlsoReachPausedLayers) {
    Handler* multi = standard("multi");
    multi->pauseSchedulerAndActions();
    env.tap(1, 1);
    EXPECT_EQ(take(), (Calls{"multi touchesBegan(1)", "multi touchesEnded(1)"}));
}

// The back key has a single receiver, the handler enabled last. When that one leaves the scene,
// the key falls back to the one enabled before it.
TEST_F(Input, BackKeyGoesToTheMostRecentlyEnabledHandlerOnly) {
    Handler* floor = Handler::create("floor", &log);
    Handler* menu = Handler::create("menu", &log);
    scene->addChild(floor);
    scene->addChild(menu);
    floor->setKeypadEnabled(true);
    menu->setKeypadEnabled(true);
    Director& d = Director::instance();
    d.backKey();
    EXPECT_EQ(take(), (Calls{"menu back"}));
    // The press that closes the menu is used up by it; only the next press reaches the floor.
    menu->onBack = [menu] { menu->removeFromParent(); };  // the menu closes itself
    d.backKey();
    d.backKey();
    EXPECT_EQ(take(), (Calls{"menu back", "floor back"}));
    floor->setKeypadEnabled(false);
    // With no handler left, the dispatcher reports that nobody took the key.
    EXPECT_FALSE(d.keypadDispatcher().dispatchBack());
    EXPECT_EQ(take(), Calls{});
    // Enabled before it runs: takes the key once it is in the scene.
    Handler* late = Handler::create("late", &log);
    // The press before addChild() is lost, not stored for later.
    late->setKeypadEnabled(true);
    d.backKey();
    scene->addChild(late);
    d.backKey();
    EXPECT_EQ(take(), (Calls{"late back"}));
}

// Touches are kept by finger number, so lifting finger 1 leaves finger 2 down. Its second press
// then logs a cancel before the new start.
TEST_F(Input, FingersAreTrackedApart) {
    targeted("t", -1, true);
    Director& d = Director::instance();
    d.touchBegan(1, {1, 1});
    d.touchBegan(2, {2, 2});
    d.touchEnded(1, {1, 1});
    d.touchBegan(2, {3, 3});  // finger 2 down again without an up: the old touch is cancelled
    d.touchEnded(2, {3, 3});
    EXPECT_EQ(take(), (Calls{"t began", "t began", "t ended", "t cancelled", "t began", "t ended"}));
}

// The design space is 800 x 480 with y pointing up, while window pixels count from the top. In a
// 1600 x 960 window both axes halve: (400, 240) becomes x = 200 and y = 480 - 120 = 360.
TEST(ConvertToGL, MapsWindowPixelsToDesignPoints) {
    gvtest::TestEnv env;
    Director& d = Director::instance();
    d.setFrameSize({1600, 960});
    EXPECT_EQ(d.convertToGL({0, 0}), Vec2(0, 480));
    EXPECT_EQ(d.convertToGL({1600, 960}), Vec2(800, 0));
    EXPECT_EQ(d.convertToGL({400, 240}), Vec2(200, 360));
    // Each axis has its own factor: x is 500 * 800 / 1000 = 400, and y stays at 480 - 120 = 360.
    d.setFrameSize({1000, 480});  // exact fit stretches
    EXPECT_EQ(d.convertToGL({500, 120}), Vec2(400, 360));
}

// After the scene changes with the finger still down, the move and the end reach neither the old
// layer nor the new one.
TEST_F(Input, ATouchBelongsToTheSceneItBeganIn) {
    standard("old");
    Director& d = Director::instance();
    d.touchBegan(1, {5, 5});
    Scene* next = Scene::create();
    Handler* fresh = Handler::create("new", &log);
    next->addChild(fresh);
    fresh->setTouchEnabled(true);
    env.run(next);
    d.touchMoved(1, {6, 6});
    d.touchEnded(1, {6, 6});
    EXPECT_EQ(take(), (Calls{"old touchesBegan(1)"}));

    // Down during a transition: not followed once the transition is over.
    Scene* last = Scene::create();
    Handler* lastLayer = Handler::create("last", &log);
    last->addChild(lastLayer);
    lastLayer->setTouchEnabled(true);
    // The transition lasts 30 ticks. Two frames put the press inside it, and 60 more carry the
    // test well past its end before the finger lifts.
    d.replaceScene(TransitionShrinkGrow::create(0.5f, last));
    env.frames(2);
    d.touchBegan(2, {5, 5});
    env.frames(60);
    ASSERT_EQ(d.getRunningScene(), last);
    d.touchEnded(2, {5, 5});
    EXPECT_EQ(take(), Calls{});
    // A new press works as usual, so the silence above belonged to the old touch and not to the
    // layer.
    env.tap(5, 5);
    EXPECT_EQ(take(), (Calls{"last touchesBegan(1)", "last touchesEnded(1)"}));
}
