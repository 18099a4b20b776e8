/*
 * Drives menus with touches sent through the Director, as a real finger would be, and checks which
 * item fires, which picture shows and which touches pass on to the layer behind. Each test starts
 * from a running scene with two image items whose callbacks count their calls, plus a layer that
 * counts the touches the menu leaves. A press claims an item, moves switch its pressed look, and
 * the release decides whether it fires. Later tests cover menus removed in the middle of this,
 * missing pictures and text items.
 */
#include "RenderFixture.h"

namespace gvtest {
namespace {

// Takes every touch that reaches it, at a priority after the menu's.
class CatchAll : public gv::Layer {
public:
    // Made through makeAuto like the engine's own nodes, so the scene it is added to is what keeps
    // it alive.
    static CatchAll* create() { return gv::makeAuto<CatchAll>(); }
    void onEnter() override {
        gv::Layer::onEnter();
        registerTargetedTouch(0, true);
    }
    bool onTouchBegan(gv::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Two 100 x 60 image items: A at (200, 240), B at (400, 240).
class MenuTest : public RenderTest {
protected:
    // The pictures must be written before the items are created, because an item whose normal
    // picture is missing comes out as null.
    void SetUp() override {
        writeSolid("a.png", 100, 60, 0xffff0000);
        writeSolid("a_down.png", 100, 60, 0xff00ff00);
        writeSolid("b.png", 100, 60, 0xff0000ff);
        a = gv::MenuItemImage::create("a.png", "a_down.png", [this](gv::MenuItem*) { ++firedA; });
        b = gv::MenuItemImage::create("b.png", "", [this](gv::MenuItem*) { ++firedB; });
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        a->setPosition(200, 240);
        b->setPosition(400, 240);
        menu = gv::Menu::create();
        // With the menu at the origin, item positions are also scene positions, so the tests can
        // touch at the same numbers.
        menu->setPosition(0, 0);
        menu->addChild(a);
        menu->addChild(b);
        scene = gv::Scene::create();
        catchAll = CatchAll::create();
        scene->addChild(catchAll);
        scene->addChild(menu);
        env_.run(scene);
    }
    // The three helpers use the same touch id, so a down, its moves and its up belong to one
    // finger.
    void down(float x, float y) { gv::Director::instance().touchBegan(0, {x, y}); }
    void move(float x, float y) { gv::Director::instance().touchMoved(0, {x, y}); }
    void up(float x, float y) { gv::Director::instance().touchEnded(0, {x, y}); }

    gv::MenuItemImage* a = nullptr;
    gv::MenuItemImage* b = nullptr;
    gv::Menu* menu = nullptr;
    gv::Scene* scene = nullptr;
    CatchAll* catchAll = nullptr;
    int firedA = 0, firedB = 0;
};

TEST_F(MenuTest, FiresOnlyWhenReleasedOnTheItemPressed) {
    // The phase is 'd' for down and 'm' for move; any other letter is taken as up.
    struct Step { char phase; float x, y; };
    struct Case { const char* name; std::vector<Step> steps; int a, b; };
    // Item A covers x 150 to 250 and y 210 to 270, so the edge tap at (150, 210) is its very
    // corner and still counts as a hit. Sliding from A to B fires neither, because the press
    // belongs to the item it began on, while coming back to A at (210, 250) fires it.
    const Case cases[] = {
        {"tap", {{'d', 200, 240}, {'u', 200, 240}}, 1, 0},
        {"tap on the edge", {{'d', 150, 210}, {'u', 150, 210}}, 1, 0},
        {"released outside", {{'d', 200, 240}, {'u', 300, 400}}, 0, 0},
        {"slid to the other item", {{'d', 200, 240}, {'m', 400, 240}, {'u', 400, 240}}, 0, 0},
        {"slid off and back", {{'d', 200, 240}, {'m', 300, 400}, {'m', 210, 250}, {'u', 210, 250}}, 1, 0},
        {"pressed beside, released on", {{'d', 300, 400}, {'u', 200, 240}}, 0, 0},
        {"second item", {{'d', 400, 240}, {'u', 400, 240}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the counters are reset. The menu is carried from case to case, so a press left
        // hanging by one would spoil the next.
        firedA = firedB = 0;
        for (const Step& s : c.steps) {
            if (s.phase == 'd') down(s.x, s.y);
            else if (s.phase == 'm') move(s.x, s.y);
            else up(s.x, s.y);
        }
        EXPECT_EQ(firedA, c.a);
        EXPECT_EQ(firedB, c.b);
        EXPECT_FALSE(a->isSelected());
    }
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedOthersPassOn) {
    down(200, 240);
    up(200, 240);
    EXPECT_EQ(catchAll->began, 0);
    // The items end at x 250 and x 450, so the menu has no reason to claim a touch at 600.
    down(600, 100);  // on no item
    up(600, 100);
    EXPECT_EQ(catchAll->began, 1);
}

TEST_F(MenuTest, DisabledHiddenItemsAndMenusDoNotFire) {
    struct Case { const char* name; std::function<void()> change; std::function<void()> undo; };
    const Case cases[] = {
        {"item disabled", [&] { a->setEnabled(false); }, [&] { a->setEnabled(true); }},
        {"item hidden", [&] { a->setVisible(false); }, [&] { a->setVisible(true); }},
        {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firedA = 0;
        c.change();
        down(200, 240);
        up(200, 240);
        EXPECT_EQ(firedA, 0);
        c.undo();
    }
    // A last tap with everything undone shows that the zeros above came from the changes and not
    // from a menu that had stopped working.
    down(200, 240);
    up(200, 240);
    EXPECT_EQ(firedA, 1);
}

TEST_F(MenuTest, PressedPictureShowsOnlyWhilePressed) {
    // The pixel checks need a target of the design's own size, so that item positions can be read
    // back directly.
    useTarget(800, 480);
    draw();
    EXPECT_EQ(at(200, 240), kRedPixel);
    down(200, 240);
    EXPECT_TRUE(a->isSelected());
    draw();
    EXPECT_EQ(at(200, 240), kGreenPixel);
    // The finger is still down but off the item, and the normal picture has to be back before the
    // release.
    move(600, 400);
    draw();
    EXPECT_EQ(at(200, 240), kRedPixel);
    up(600, 400);
    draw();
    EXPECT_EQ(at(200, 240), kRedPixel);
    EXPECT_EQ(a->imageName(), "a.png");
    EXPECT_EQ(a->getContentSize(), gv::Size(100, 60));
}

TEST_F(MenuTest, ScaledItemIsHitWhereItIsDrawn) {
    a->setScale(2);  // now covers x 100..300
    // The unscaled item ends at x 250, so a hit at 290 is possible only if the scale is part of
    // the hit test.
    down(290, 240);
    up(290, 240);
    EXPECT_EQ(firedA, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    a->setCallback([this](gv::MenuItem* sender) {
        ++firedA;
        EXPECT_EQ(sender, a);
        // This takes the menu out of the scene while it is still handling the release, so the menu
        // and the item must outlive their own callback.
        menu->removeFromParent();
    });
    down(200, 240);
    up(200, 240);
    EXPECT_EQ(firedA, 1);
    // Two more frames give any leftover reference to the removed menu a chance to show up.
    // Afterwards the catching layer is the scene's one child.
    env_.frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(MenuTest, MenuLeavingMidPressFiresNothing) {
    down(200, 240);
    // Leaving the scene drops the scene's hold on the menu. This extra one keeps it and its item
    // valid for the checks below, so the release has to come last.
    menu->retain();
    menu->removeFromParent();
    up(200, 240);
    EXPECT_EQ(firedA, 0);
    EXPECT_FALSE(a->isSelected());
    menu->release();
}

TEST_F(MenuTest, ImageItemNeedsItsNormalPicture) {
    EXPECT_EQ(gv::MenuItemImage::create("missing.png", "a.png", nullptr), nullptr);
    gv::MenuItemImage* noPressed = gv::MenuItemImage::create("a.png", "missing.png", nullptr);
    ASSERT_NE(noPressed, nullptr);
    EXPECT_EQ(noPressed->getSelectedImage(), nullptr);
    // With no pressed picture to switch to, selecting the item must leave the normal one showing,
    // or the item would vanish under the finger.
    noPressed->selected();
    EXPECT_TRUE(noPressed->getNormalImage()->isVisible());
}

TEST_F(MenuTest, FontItemsTakeTheDefaultsAndResize) {
    gv::MenuItemFont* item = gv::MenuItemFont::create("Play", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getFontSize(), 32);
    EXPECT_EQ(item->getLabel()->getFontName(), "Arial");
    EXPECT_EQ(item->textValue(), "Play");
    const gv::Size at32 = item->getContentSize();
    // The item takes its size from its label, so a new font size has to reach both, or the touch
    // area would no longer fit the text.
    EXPECT_EQ(at32, item->getLabel()->getContentSize());
    item->setFontSize(64);
    EXPECT_GT(item->getContentSize().height, at32.height * 1.7f);
    EXPECT_GT(item->getContentSize().width, at32.width * 1.7f);
    item->setColor({255, 0, 0});
    EXPECT_EQ(item->getLabel()->getColor(), (gv::Color3B{255, 0, 0}));

    gv::MenuItemFont::setDefaultFontSize(20);
    gv::MenuItemFont* small = gv::MenuItemFont::create("Play", nullptr);
    EXPECT_EQ(small->getFontSize(), 20);
    // The default size is shared by all items created later, so it is put back to the 32 that this
    // test itself expects at its start.
    gv::MenuItemFont::setDefaultFontSize(32);
}

TEST_F(MenuTest, FontItemFiresWhenTapped) {
    int fired = 0;
    gv::MenuItemFont* item = gv::MenuItemFont::create("Continue", [&](gv::MenuItem*) { ++fired; });
    item->setPosition(600, 100);
    // The menu is already on stage here, so this also shows that items added later take part in
    // the hit test.
    menu->addChild(item);
    down(600, 100);
    up(600, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(catchAll->began, 0);
}

}  // namespace
}  // namespace gvtest
