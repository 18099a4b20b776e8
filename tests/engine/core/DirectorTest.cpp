// Scene changes: deferred to the next tick, and the shrink-grow transition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorePrinters.h"
#include "RecordingRenderer.h"
#include "TestEnv.h"

using namespace gv;

namespace {

using Calls = std::vector<std::string>;

class TracedScene : public Scene {
public:
    static TracedScene* create(std::string name, Calls* log) {
        auto* s = new TracedScene;
        s->init();
        s->name_ = std::move(name);
        s->log_ = log;
        s->autorelease();
        return s;
    }
    ~TracedScene() override { log_->push_back("destroy " + name_); }
    void onEnter() override {
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("finish " + name_);
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Scene::cleanup();
    }

private:
    std::string name_;
    Calls* log_ = nullptr;
};

class Tapped : public Layer {
public:
    int taps = 0;
    bool onTouchBegan(Touch*) override { return ++taps > 0; }
};

struct Scenes : ::testing::Test {
    Calls log;  // first in, last out: scenes still write to it while the run ends
    gvtest::TestEnv env;
    Director& d = Director::instance();
    Calls take() { return std::exchange(log, {}); }
};

}  // namespace

TEST_F(Scenes, RunAndReplaceTakeEffectOnTheNextTick) {
    TracedScene* a = TracedScene::create("a", &log);
    d.runWithScene(a);
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getNextScene(), a);
    env.frames(1);
    EXPECT_EQ(d.getRunningScene(), a);
    EXPECT_EQ(take(), (Calls{"enter a", "finish a"}));

    // Replaced from inside one of its own call-backs: the scene finishes the call first.
    TracedScene* b = TracedScene::create("b", &log);
    RefPtr<TracedScene> holdB(b);
    a->scheduleOnce("go", [&](float) {
        d.replaceScene(b);
        log.push_back("still in a");
    }, 0);
    env.frames(1);
    EXPECT_EQ(d.getRunningScene(), a);
    env.frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_EQ(take(), (Calls{"still in a", "exit a", "cleanup a", "destroy a", "enter b", "finish b"}));
}

TEST_F(Scenes, TheLastRequestOfAFrameWins) {
    TracedScene* a = TracedScene::create("a", &log);
    TracedScene* b = TracedScene::create("b", &log);
    d.runWithScene(a);
    d.replaceScene(b);
    env.frames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_EQ(take(), (Calls{"enter b", "finish b", "destroy a"}));  // a never ran; the pool lets it go
}

TEST_F(Scenes, ShrinkGrowTransitionRunsOneSecondThenHandsOver) {
    TracedScene* out = TracedScene::create("out", &log);
    Tapped* outLayer = new Tapped;
    outLayer->init();
    outLayer->autorelease();
    out->addChild(outLayer);
    outLayer->registerTargetedTouch(0, true);
    env.run(out);
    TracedScene* in = TracedScene::create("in", &log);
    Tapped* inLayer = new Tapped;
    inLayer->init();
    inLayer->autorelease();
    in->addChild(inLayer);
    inLayer->registerTargetedTouch(0, true);
    take();

    auto* transition = TransitionShrinkGrow::create(1.0f, in);
    d.replaceScene(transition);
    env.frames(1);
    EXPECT_EQ(d.getRunningScene(), transition);
    EXPECT_EQ(take(), (Calls{"enter in"}));
    EXPECT_TRUE(out->isRunning());

    env.frames(29);  // half way
    EXPECT_FLOAT_EQ(out->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(in->getScale(), 0.5f);
    // Both drawn, each scaled about the window centre.
    Layer* marker = ColorLayer::create({1, 1, 1}, 255);
    in->addChild(marker);
    gvtest::RecordingRenderer renderer;
    d.drawScene(renderer);
    ASSERT_EQ(renderer.fills.size(), 1u);
    EXPECT_EQ(renderer.fills[0].world.apply({0, 0}), Vec2(200, 120));
    EXPECT_EQ(renderer.fills[0].world.apply({800, 480}), Vec2(600, 360));
    // Input goes nowhere meanwhile.
    env.tap(400, 240);
    d.backKey();
    EXPECT_EQ(outLayer->taps + inLayer->taps, 0);

    env.frames(30);
    EXPECT_EQ(d.getRunningScene(), in);
    EXPECT_EQ(in->getScale(), 1.0f);
    EXPECT_EQ(take(), (Calls{"exit out", "cleanup out", "destroy out", "finish in"}));
    env.frames(1);  // the transition itself is gone with the frame's pool
    env.tap(400, 240);
    EXPECT_EQ(inLayer->taps, 1);
}

TEST_F(Scenes, ReplacingADuringTransitionEndsBothItsScenes) {
    env.run(TracedScene::create("out", &log));
    d.replaceScene(TransitionShrinkGrow::create(1.0f, TracedScene::create("in", &log)));
    env.frames(10);
    take();
    d.replaceScene(TracedScene::create("next", &log));
    env.frames(1);
    const Calls seen = take();
    EXPECT_EQ(d.getRunningScene()->getChildrenCount(), 0u);
    for (const char* expected : {"exit out", "cleanup out", "destroy out", "exit in", "destroy in", "enter next"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
    env.frames(120);
    EXPECT_EQ(take(), Calls{});
}

TEST_F(Scenes, TheEndOfTheRunExitsTheRunningScene) {
    env.run(TracedScene::create("a", &log));
    take();
    env.engine.reset();
    EXPECT_EQ(take(), (Calls{"exit a", "cleanup a", "destroy a"}));
}

// Frame hooks: once a frame just before the schedules, under their conditions; what is added
// or removed while they run counts from the next frame; the end of the run drops them.
TEST(FrameHooks, RunOnceAFrameBeforeTheSchedulesWhileTheDirectorRuns) {
    gvtest::TestEnv env;
    Director& d = Director::instance();
    Calls log;
    env.run(Scene::create());
    d.getRunningScene()->schedule("schedule", [&](float) { log.push_back("schedule"); });
    std::uint64_t late = 0;
    const std::uint64_t first = d.addFrameHook([&] {
        log.push_back("first");
        if (late == 0) late = d.addFrameHook([&] { log.push_back("late"); });
    });
    env.frames(1);
    EXPECT_EQ(std::exchange(log, {}), (Calls{"first", "schedule"}));
    env.frames(1);
    EXPECT_EQ(std::exchange(log, {}), (Calls{"first", "late", "schedule"}));

    // Neither in the background nor while the director is paused, as the schedules.
    d.stopAnimation();
    env.frames(3);
    d.startAnimation();
    d.pause();
    env.frames(3);
    d.resume();
    EXPECT_EQ(std::exchange(log, {}), Calls{});

    // A hook removed during the turn, before its own call, is not called.
    std::uint64_t after = 0;
    const std::uint64_t remover = d.addFrameHook([&] {
        log.push_back("remover");
        d.removeFrameHook(after);
    });
    after = d.addFrameHook([&] { log.push_back("after"); });
    env.frames(1);
    EXPECT_EQ(std::exchange(log, {}), (Calls{"first", "late", "remover", "schedule"}));
    EXPECT_FALSE(d.hasFrameHook(after));
    d.removeFrameHook(remover);
    d.removeFrameHook(late);
    env.frames(1);
    EXPECT_EQ(std::exchange(log, {}), (Calls{"first", "schedule"}));

    env.newRun(gvtest::localTimeOf(2026, 3, 10));
    EXPECT_FALSE(Director::instance().hasFrameHook(first));
    env.run(Scene::create());
    env.frames(2);
    EXPECT_EQ(log, Calls{});
}
