// The tap targets a screen declares and what the keys, a pad and a forgiving touch do with
// them: reading order, the arrows, presses through the touch path, a held key, the ring (drawn
// only once a key was used), the stick, and the touch slop with its caps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "TestEnv.h"
#include "gv/DrawList.h"
#include "gv/TapTargets.h"

using namespace gv;

namespace {

// A screen of boxes, each declared as a target that counts the taps reaching it (down, then up
// on the same box, as a finger does); box i is node i.
class Boxes : public Layer {
public:
    static Boxes* create(std::vector<Rect> boxes) {
        auto* b = new Boxes;
        b->init();
        b->boxes_ = std::move(boxes);
        b->taps.assign(b->boxes_.size(), 0);
        for (std::size_t i = 0; i < b->boxes_.size(); ++i) b->nodes_.push_back(Node::create()), b->addChild(b->nodes_.back());
        b->registerTargetedTouch(0, true);
        b->setKeypadEnabled(true);
        b->autorelease();
        return b;
    }
    void declareTapTargets(TapTargets& targets) override {
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            TapTarget& t = targets.add(nodes_[i], boxes_[i]);
            if (i < shortcuts.size()) t.shortcut = shortcuts[i];
            t.pause = static_cast<int>(i) == pauseBox;
        }
    }
    bool onTouchBegan(Touch* t) override {
        down_ = hit(t->getLocation());
        return true;
    }
    void onTouchEnded(Touch* t) override {
        if (down_ >= 0 && hit(t->getLocation()) == down_) ++taps[static_cast<std::size_t>(down_)];
    }
    void keyBackClicked() override { ++backs; }
    int hit(Vec2 p) const {
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].containsPoint(p)) return static_cast<int>(i);
        return -1;
    }
    const Node* node(std::size_t i) const { return nodes_[i]; }

    std::vector<int> taps;
    int backs = 0;
    std::vector<const char*> shortcuts;
    int pauseBox = -1;

private:
    std::vector<Rect> boxes_;
    std::vector<Node*> nodes_;
    int down_ = -1;
};

// A cover over the screen that takes every tap and offers one button.
class Cover : public Layer {
public:
    static Cover* create() {
        auto* c = new Cover;
        c->init();
        c->autorelease();
        return c;
    }
    bool coversTapsBelow() const override { return true; }
    void declareTapTargets(TapTargets& targets) override { targets.add(this, {350, 200, 100, 80}); }
};

struct Focus : ::testing::Test {
    gvtest::TestEnv env;
    Boxes* boxes = nullptr;
    // Three in a row at the top, two below them, one at the bottom right:
    //   0 1 2
    //   3   4
    //         5
    void SetUp() override { show({{100, 380, 80, 40}, {300, 380, 80, 40}, {500, 380, 80, 40},
                                  {100, 250, 80, 40}, {500, 250, 80, 40}, {650, 60, 80, 40}}); }
    void show(std::vector<Rect> rects) {
        Scene* scene = Scene::create();
        boxes = Boxes::create(std::move(rects));
        scene->addChild(boxes);
        env.run(scene);
    }
    const Node* focused() const { return Director::instance().focusInput().focusNode(); }
    int focusedBox() const {
        for (std::size_t i = 0; i < boxes->taps.size(); ++i)
            if (boxes->node(i) == focused()) return static_cast<int>(i);
        return -1;
    }
    void keys(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            std::string n = name;
            const bool shift = n.rfind("shift+", 0) == 0;
            Director::instance().key(shift ? n.substr(6) : n, shift);
        }
    }
};

TEST_F(Focus, NoKeyNoFocusAndTheFirstKeyOnlyShowsIt) {
    EXPECT_EQ(focused(), nullptr);
    env.tap(140, 400);
    EXPECT_EQ(focused(), nullptr) << "a player who only taps never has a focus";
    keys({"Return"});
    EXPECT_EQ(focusedBox(), 0) << "the first key shows the focus on the first in reading order";
    EXPECT_EQ(boxes->taps, (std::vector<int>{1, 0, 0, 0, 0, 0})) << "and presses nothing (the tap before did)";
    keys({"Return"});
    EXPECT_EQ(boxes->taps[0], 2);
}

TEST_F(Focus, TabWalksInReadingOrderBothWaysAndWraps) {
    keys({"Tab"});
    std::vector<int> walked{focusedBox()};
    for (int i = 0; i < 6; ++i) keys({"Tab"}), walked.push_back(focusedBox());
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    keys({"shift+Tab"});
    EXPECT_EQ(focusedBox(), 5);
    keys({"shift+Tab"});
    EXPECT_EQ(focusedBox(), 4);
}

TEST_F(Focus, ReadingOrderTakesABoxBesideATallerOneIntoItsRow) {
    // The second box's top is lower, but its middle is beside the first: one row.
    show({{400, 300, 80, 100}, {100, 320, 80, 40}, {100, 100, 80, 40}});
    const TapTargets targets = TapTargets::ofRunningScene();
    EXPECT_EQ(targets.readingOrder(), (std::vector<std::size_t>{1, 0, 2}));
}

TEST_F(Focus, ArrowsGoToTheNearestThatWay) {
    struct Case {
        int from;
        const char* key;
        int to;
    };
    const Case cases[] = {
        {0, "Right", 1}, {1, "Right", 2}, {2, "Right", 5},  // nothing in line: the nearest that way
        {0, "Down", 3},  {3, "Right", 1},                   // nearer, though a little off the line
        {4, "Up", 2},    {2, "Down", 4},  {4, "Down", 5},   {5, "Left", 4},
        {1, "Down", 3},  {3, "Up", 0},    {0, "Left", 0},   // nothing that way: it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        keys({"Tab"});
        while (focusedBox() != c.from) keys({"Tab"});
        keys({c.key});
        EXPECT_EQ(focusedBox(), c.to);
    }
}

TEST_F(Focus, APressIsATapAtTheCentreAndAShortcutOnlyFocuses) {
    boxes->shortcuts = {nullptr, nullptr, nullptr, nullptr, "4"};
    Director::instance().inputBindings().declareShortcut("4", "focus on box 4");
    keys({"4"});
    EXPECT_EQ(focusedBox(), 4);
    EXPECT_EQ(boxes->taps, (std::vector<int>(6, 0)));
    for (const char* press : {"Return", "Keypad Enter", "space"}) keys({press});
    EXPECT_EQ(boxes->taps[4], 3);
    EXPECT_EQ(Director::instance().padButton(PadButton::A), true);
    EXPECT_EQ(boxes->taps[4], 4);
    keys({"Z"});  // bound to nothing here
    EXPECT_EQ(focusedBox(), 4);
}

TEST_F(Focus, AHeldKeyTapsNoFasterThanAPlayer) {
    Director& director = Director::instance();
    keys({"Tab", "Return"});
    ASSERT_EQ(boxes->taps[0], 1);
    // The window's key repeat comes about every other frame.
    int heard = 0;
    for (unsigned frame = 0; frame < 60; frame += 2) {
        env.frames(2);
        heard += director.key("Return", false, true) ? 1 : 0;
    }
    EXPECT_EQ(boxes->taps[0], 1 + heard);
    EXPECT_EQ(heard, static_cast<int>(60 / FocusInput::kHeldPressFrames));
    EXPECT_FALSE(director.key("Escape", false, true)) << "a held back key is one back key";
    EXPECT_EQ(boxes->backs, 0);
}

TEST_F(Focus, BackAndStartGoToTheScreen) {
    Director& director = Director::instance();
    director.key("Escape", false);
    director.key("Backspace", false);
    director.padButton(PadButton::B);
    director.padButton(PadButton::Start);  // no pause button here: the back key
    EXPECT_EQ(boxes->backs, 4);
    EXPECT_EQ(focused(), nullptr) << "the back key shows no focus";
    boxes->pauseBox = 5;
    director.padButton(PadButton::Start);
    EXPECT_EQ(boxes->taps[5], 1) << "Start presses the pause button where there is one";
    EXPECT_EQ(boxes->backs, 4);
}

TEST_F(Focus, TheStickMovesOnceAPushAndTheRingGoesWithATouch) {
    Director& director = Director::instance();
    director.padButton(PadButton::Right);  // shows the focus
    EXPECT_EQ(director.padStick(0.9f, 0.1f), PadButton::Right);
    EXPECT_EQ(director.padStick(1.0f, 0), std::nullopt) << "held over: no more moves";
    EXPECT_EQ(focusedBox(), 1);
    director.padStick(0.1f, 0.1f);  // back to rest
    EXPECT_EQ(director.padStick(0, -0.8f), PadButton::Down);
    EXPECT_EQ(focusedBox(), 3);
    env.tap(10, 10);
    EXPECT_EQ(focused(), nullptr) << "a touch takes the ring away";
    director.key("Down", false);
    EXPECT_EQ(focusedBox(), 3) << "the next key shows it where it was";
}

TEST_F(Focus, AFocusedTargetThatGoesHandsTheFocusToTheNearest) {
    keys({"Tab", "Tab"});
    ASSERT_EQ(focusedBox(), 1);
    show({{310, 200, 60, 60}, {700, 400, 60, 60}});
    env.frames(1);
    EXPECT_EQ(focusedBox(), 0);
}

TEST_F(Focus, ACoverHidesWhatIsDrawnBeforeIt) {
    boxes->addChild(Cover::create());
    const TapTargets targets = TapTargets::ofRunningScene();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].box, Rect(350, 200, 100, 80));
}

TEST_F(Focus, TheRingIsDrawnOnlyWhileAKeyHasTheFocus) {
    DrawList before, withRing, after;
    Director& director = Director::instance();
    director.drawScene(before);
    keys({"Tab"});
    director.drawScene(withRing);
    EXPECT_EQ(withRing.size(), before.size() + 8) << "two frames of four bars";
    env.tap(10, 10);
    director.drawScene(after);
    EXPECT_TRUE(after == before) << "a player who taps sees the screen as it was";
}

// A touch on no box goes to the one box within the slop; a box's slop is capped at half the
// gap to its nearest neighbour, and a touch within reach of two goes nowhere.
TEST_F(Focus, ATouchNearOneBoxGoesToIt) {
    show({{100, 100, 60, 20}, {100, 130, 60, 20},  // 10 apart: 5 of slop each
          {400, 100, 60, 20}, {480, 100, 60, 20}});  // 20 apart
    struct Case {
        Vec2 at;
        int reaches;  // box, or -1
    };
    const Case cases[] = {
        {{130, 110}, 0},   // inside: as it lands
        {{130, 97}, 0},    // 3 below the first box
        {{130, 93}, -1},   // 7 below: past its slop, capped at 5 by the box above it
        {{130, 124}, 0},   // 4 above it, 6 below the second
        {{130, 125}, -1},  // 5 from both: neither more than the other
        {{130, 126}, 1},
        {{548, 110}, 3},   // 8 right of the last box, whose neighbour is 20 away
        {{470, 110}, -1},  // 10 from both, within both slops
        {{300, 110}, -1},  // far from everything
    };
    Director& director = Director::instance();
    director.setTouchSlop(10 / director.getOutputDensity());  // 10 design points at 800 x 480
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const std::vector<int> before = boxes->taps;
        env.tap(c.at.x, c.at.y);
        std::vector<int> expected = before;
        if (c.reaches >= 0) ++expected[static_cast<std::size_t>(c.reaches)];
        EXPECT_EQ(boxes->taps, expected);
    }
    director.setTouchSlop(0);
    env.tap(130, 97);
    EXPECT_EQ(boxes->taps[0], 3) << "without slop a miss is a miss";
}

// A box that holds the touch settles where it goes, unless a cover drawn after it hides that
// box: then the cover's own targets decide, wherever the cover lies in the tree (here two
// levels into a node drawn after the boxes, in a holder moved and scaled, so its button's box
// is where the holder puts it).
TEST_F(Focus, ATouchUnderACoverIsForgivenByTheCoversTargetsAlone) {
    show({{100, 100, 60, 20}, {300, 100, 60, 20}, {540, 370, 20, 20}});
    Director& director = Director::instance();
    director.setTouchSlop(10 / director.getOutputDensity());  // 10 design points at 800 x 480
    auto landsAt = [&](Vec2 p) {
        const Vec2 at = director.touch(TouchPhase::Began, 0, p);
        director.touch(TouchPhase::Ended, 0, p);
        return at;
    };
    EXPECT_EQ(landsAt({158, 110}), Vec2(158, 110)) << "inside box 0, nothing over it";
    EXPECT_EQ(landsAt({365, 110}), Vec2(330, 110)) << "5 right of box 1";

    Node* holder = Node::create();
    holder->setPosition(-135, -100);
    holder->setScale(2);
    holder->addChild(Cover::create());  // its button, {350, 200, 100, 80}, lands on {565, 300, 200, 160}
    Node* beside = Node::create();      // drawn after the boxes, the cover deep inside it
    beside->addChild(holder);
    boxes->getParent()->addChild(beside);
    struct Case {
        Vec2 at, landsAt;
        const char* why;
    };
    const Case cases[] = {
        {{158, 110}, {158, 110}, "box 0 is hidden and the button far: as it lands"},
        {{558, 380}, {665, 380}, "in box 2, which the cover hides, and 7 left of the button"},
        {{562, 350}, {665, 380}, "3 left of the button: to its centre"},
        {{600, 350}, {600, 350}, "on the button"},
        {{365, 110}, {365, 110}, "box 1 is hidden: no slop reaches it"},
    };
    for (const Case& c : cases) EXPECT_EQ(landsAt(c.at), c.landsAt) << c.why;
}

// The targets a touch gathers (from the last drawn back, only until a box holds it) forgive it
// to the same target as the whole screen's targets would: here a cover drawn behind a later
// node (a child below it in z) hides the boxes drawn before it, not that node's own box nor
// the box of its child in front.
TEST_F(Focus, ATouchsOwnTargetsForgiveItAsTheScreensWould) {
    show({{100, 100, 60, 20}, {300, 100, 60, 20}, {500, 100, 60, 20}});
    Boxes* later = Boxes::create({{600, 100, 60, 20}});
    later->addChild(Cover::create(), -1);  // its button: {350, 200, 100, 80}
    Boxes* front = Boxes::create({{600, 300, 60, 20}});
    later->addChild(front, 1);
    boxes->getParent()->addChild(later);
    const float slop = 10;
    struct Case {
        Vec2 at;
        const Node* forgivenTo;  // nullptr: as it lands
    };
    const Case cases[] = {
        {{630, 95}, later->node(0)},  {{630, 325}, front->node(0)}, {{345, 240}, later->getChildren()[0]},
        {{130, 95}, nullptr},         {{130, 110}, nullptr},        {{630, 110}, nullptr},
        {{400, 240}, nullptr},        {{800, 470}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const TapTargets all = TapTargets::ofRunningScene();
        const TapTargets own = TapTargets::ofRunningSceneFor(c.at);
        const std::size_t byAll = all.forgivingTouch(c.at, slop), byOwn = own.forgivingTouch(c.at, slop);
        EXPECT_EQ(byAll == TapTargets::npos ? nullptr : all[byAll].node, c.forgivenTo);
        EXPECT_EQ(byOwn == TapTargets::npos ? nullptr : own[byOwn].node, c.forgivenTo);
    }
}

TEST_F(Focus, TheSlopIsMillimetresOnTheDevice) {
    Director& director = Director::instance();
    director.setOutputDensity(12);  // a phone's screen
    director.setOutputSize({2000, 1200});
    EXPECT_FLOAT_EQ(director.touchSlopPoints(), 7 * 12 / 2.5f);
}

TEST(InputBindingsTest, KeyNamesAreSdlsInAnyCase) {
    EXPECT_EQ(InputBindings::keyName("space"), "Space");
    EXPECT_EQ(InputBindings::keyName("RETURN"), "Return");
    EXPECT_EQ(InputBindings::keyName("g"), "G");
    EXPECT_EQ(InputBindings::keyName("keypad enter"), "Keypad Enter");
    EXPECT_EQ(InputBindings::keyName("F13"), std::nullopt);
    EXPECT_EQ(InputBindings::padButton("Start"), PadButton::Start);
    EXPECT_EQ(InputBindings::padButton("x"), std::nullopt);
    InputBindings table;
    EXPECT_EQ(table.forKey("Tab", true)->action, InputBindings::Action::Previous);
    EXPECT_EQ(table.forKey("Return", true)->action, InputBindings::Action::Press) << "Shift+Return is Return";
    table.declareShortcut("1", "the first table");
    table.declareShortcut("1", "the first table, said again");
    EXPECT_EQ(std::count_if(table.all().begin(), table.all().end(),
                            [](const InputBindings::Binding& b) { return b.action == InputBindings::Action::Shortcut; }),
              1);
    EXPECT_EQ(table.forKey("1", false)->does, "the first table, said again");
}

}  // namespace
