// The node tree: order, lookup, removal, transforms and drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CorePrinters.h"
#include "RecordingRenderer.h"
#include "TestEnv.h"

using namespace gv;

namespace {

// The tag is the node's identity in the order tests, so that a whole row of children can be
// compared as a list of numbers.
Node* named(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

// Copies the tags out in the order of getChildren(), which is the draw order: lowest z first,
// insertion order within one z.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

// Records onEnter/onExit and its draw into a shared log.
class Traced : public Node {
public:
    // The pool takes over the first reference, so a caller that wants the node to outlast the
    // frame has to add it to a parent or hold it. The log is only borrowed and must outlive the
    // node's last enter, exit or draw.
    static Traced* create(std::string name, std::vector<std::string>* log) {
        auto* t = new Traced;
        t->name_ = std::move(name);
        t->log_ = log;
        t->autorelease();
        return t;
    }
    // The line is written before the base call, which passes the enter on to the children; that is
    // why a parent's line comes ahead of its children's.
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    // Written before the base call for the same reason: "exit a" comes ahead of "exit a1".
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    // parentOpacity already holds the product of the ancestors' opacities, so only the node's own
    // is multiplied in. The division is on integers and rounds down: 128 * 128 / 255 gives 64.
    void draw(Renderer&, const Affine&, unsigned char parentOpacity) override {
        log_->push_back("draw " + name_ + " " + std::to_string(parentOpacity * getOpacity() / 255));
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

// For points that went through a rotation, a skew or an inverse, where float rounding rules out an
// exact comparison.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

}  // namespace

TEST(Geometry, RectIntersectsIncludesTouchingEdges) {
    const Rect r{0, 0, 10, 10};
    struct Case { Rect other; bool hits; };
    // The second case shares only the corner (10, 10) and still counts as a hit; the third leaves
    // a gap of 0.01 and does not. The last one crosses the rect from side to side with no corner
    // inside it, so testing corners alone would miss it.
    const Case cases[] = {{{5, 5, 10, 10}, true}, {{10, 10, 5, 5}, true}, {{10.01f, 0, 5, 5}, false},
                          {{-5, -5, 2, 2}, false}, {{2, 2, 1, 1}, true}, {{-5, 4, 30, 1}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersects(c.other), c.hits);
        // Asked the other way round as well, since the answer must not depend on which rect is
        // asked.
        EXPECT_EQ(c.other.intersects(r), c.hits);
    }
}

TEST(Geometry, LengthConcatAndInverse) {
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance({4, 5}), 5.0f);
    const Affine scale{2, 0, 0, 3, 10, 20};
    const Affine move{1, 0, 0, 1, -5, 7};
    const Affine both = scale.concat(move);  // scale first, then move
    // (1, 1) scales to (12, 23) and then moves to (7, 30). In the opposite order it would end at
    // (2, 44), so this point tells the two orders apart.
    expectNear(both.apply({1, 1}), {7, 30});
    expectNear(both.inverse().apply(both.apply({-4, 9})), {-4, 9});
    // The determinant is 0, so there is no true inverse. Whatever inverse() returns for it must
    // send the point outside even a rect two billion wide, or a node scaled to nothing could still
    // be hit.
    const Affine flat{0, 0, 0, 1, 0, 0};  // squashed: no point of it can be hit
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(flat.inverse().apply({1, 1})));
}

TEST(NodeTree, EqualZKeepsInsertionOrder) {
    gvtest::TestEnv env;
    Node* parent = Node::create();
    parent->addChild(named(1), 0);
    parent->addChild(named(2), -1);
    parent->addChild(named(3), 0);
    parent->addChild(named(4), 5);
    parent->addChild(named(5), 0);
    parent->addChild(named(6), -1);
    // Tags 2 and 6 share z -1, tags 1, 3 and 5 share z 0, and tag 4 is alone at z 5. Each newcomer
    // goes behind the children of its own z and ahead of the higher ones.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 1, 3, 5, 4}));
    parent->reorderChild(parent->getChildByTag(1), 0);  // moves to the end of its z group
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 6, 3, 5, 1, 4}));
    // The third argument is the tag, set as part of adding; the z of 0 must come through unchanged
    // beside it.
    parent->addChild(Node::create(), 0, 9);
    EXPECT_EQ(parent->getChildByTag(9)->getZOrder(), 0);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
}

TEST(NodeTree, GetChildByTagFindsTheFirstAndRemovalsRelease) {
    gvtest::TestEnv env;
    // The parent has no parent of its own, so this reference is what keeps it alive when the frame
    // below empties the pool.
    RefPtr<Node> parent(Node::create());
    Node* first = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(Node::create(), 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), first);
    env.frames(1);  // the pool lets go: only the parent holds the children now
    EXPECT_EQ(first->referenceCount(), 1u);
    // Raises the count to 2, so that the removal brings it back to 1 instead of destroying the
    // node that the next lines still read.
    RefPtr<Node> keep(first);
    parent->removeChildByTag(7);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->referenceCount(), 1u);
    // Both children had tag 7: a removal by tag takes the first match and leaves the other.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A parent of many children looks them up in an index of their tags; whatever comes, goes,
// moves in z or changes its tag, it answers as a walk over the children in draw order would.
TEST(NodeTree, AManyChildrenParentFindsTheFirstOfATagThroughEveryChange) {
    gvtest::TestEnv env;
    RefPtr<Node> parent(Node::create());
    std::vector<Node*> made;
    for (int i = 0; i < 24; ++i) {
        made.push_back(Node::create());
        // The z cycles through three values and the tag through five, so the draw order differs
        // from the order of adding and the children of one tag are spread over several z groups.
        parent->addChild(made.back(), i % 3, i % 5);  // five tags, each on several children
    }
    // The plain walk that the lookup is measured against. The steps also use it to pick their
    // child, so they keep hitting the first of a tag, the one whose loss or move changes the
    // answer.
    auto firstInDrawOrder = [&](int tag) -> Node* {
        for (Node* child : parent->getChildren())
            if (child->getTag() == tag) return child;
        return nullptr;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: all of them change the same parent, in this order. Tag 2
    // first loses its first child, then all of them, and at last comes back on a new child, so an
    // emptied tag has to be found again.
    const Step steps[] = {
        {"as added", [] {}},
        {"the first of tag 0 moved behind the rest", [&] { parent->reorderChild(firstInDrawOrder(0), 9); }},
        {"a child drawn before all of tag 1 joins it", [&] { parent->addChild(Node::create(), -1, 1); }},
        {"the first of tag 2 taken away", [&] { parent->removeChild(firstInDrawOrder(2), true); }},
        {"the first of tag 3 takes tag 4", [&] { firstInDrawOrder(3)->setTag(4); }},
        {"every child of tag 2 taken away", [&] { while (Node* n = firstInDrawOrder(2)) n->removeFromParent(); }},
        {"a new tag on a child drawn last", [&] { parent->getChildren().back()->setTag(7); }},
        {"a child of tag 2 again, drawn first", [&] { parent->addChild(Node::create(), -5, 2); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Goes past the tags in use on both sides: -1, 5, 6 and 8 belong to no child at any step
        // and must give nullptr, as must 2 while its children are gone.
        for (int tag = -1; tag <= 8; ++tag) EXPECT_EQ(parent->getChildByTag(tag), firstInDrawOrder(tag)) << step.what << ", tag " << tag;
    }
}

TEST(NodeTree, ANodeHasOneParent) {
    gvtest::TestEnv env;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second parent is refused outright: the child stays with the first and is not moved over.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    const auto lines = Log::instance().take();
    ASSERT_EQ(lines.size(), 1u);  // a slip in the caller's code is said, not swallowed
    EXPECT_NE(lines[0].find("already has a parent"), std::string::npos);
    // A null child and a node added to itself are both turned down, leaving the count at the one
    // child from before.
    a->addChild(nullptr);
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST(NodeTree, EnterAndExitRecurse) {
    gvtest::TestEnv env;
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Traced* a = Traced::create("a", &log);
    a->addChild(Traced::create("a1", &log));
    scene->addChild(a);
    // The subtree was put together before the scene ran, and the log shows that adding to a parent
    // that isn't running enters nothing; the enters come from here, parent first.
    env.run(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter a1"}));
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
    log.clear();
    a->addChild(Traced::create("late", &log));  // joins a running parent: enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"enter late"}));
    log.clear();
    // The exit runs down the whole subtree in child order, including the node that joined late. It
    // also leaves no traced node in the running scene when the log, declared after env, is
    // destroyed before it.
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit a1", "exit late"}));
}

TEST(NodeGeometry, BoundingBoxInParentSpace) {
    gvtest::TestEnv env;
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // A 40 x 20 node at (100, 50).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {"corner anchor", {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
        {"mirrored", {0, 0}, -1, 1, 0, {60, 50, 40, 20}},
        {"quarter turn clockwise", {0, 0}, 1, 1, 90, {100, 10, 20, 40}},
        {"half turn", {0.5f, 0.5f}, 1, 1, 180, {80, 40, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        // The box is the upright one around the transformed node. For the quarter turn with a
        // corner anchor, the 40 wide side points down from (100, 50) and the 20 high side points
        // right, which gives x 100 to 120 and y 10 to 50.
        const Rect box = n->boundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);
    }
}

TEST(NodeGeometry, SkewLeansTheTopSideways) {
    gvtest::TestEnv env;
    Node* n = Node::create();
    n->setContentSize({10, 10});
    n->setAnchorPoint({0, 0});
    n->setSkewX(45);
    // The sideways shift is the height times the tangent of the angle, and tan 45 is 1: a point 10
    // up moves 10 to the right, while one on the base line stays put.
    expectNear(n->nodeToParentTransform().apply({0, 10}), {10, 10});
    expectNear(n->nodeToParentTransform().apply({10, 0}), {10, 0});
}

TEST(NodeGeometry, WorldAndNodeSpaceRoundTrip) {
    gvtest::TestEnv env;
    Node* outer = Node::create();
    outer->setContentSize({100, 100});
    outer->setPosition(400, 240);
    outer->setScale(2);
    outer->setRotation(30);
    Node* inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setPosition(20, 30);
    outer->addChild(inner);
    // The inner node's anchor point lies where its position says, in outer's space.
    expectNear(inner->convertToWorldSpace({5, 5}), outer->convertToWorldSpace({20, 30}));
    // An arbitrary point, away from any node's origin or anchor, so that an error in the scale,
    // the turn or the offset would show in the round trip.
    const Vec2 world{123, 321};
    expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(world)), world);
    expectNear(outer->convertToNodeSpace(outer->convertToWorldSpace({0, 0})), {0, 0});
    // Unrotated, unscaled: a plain offset.
    Node* plain = Node::create();
    plain->setContentSize({10, 10});
    plain->setPosition(100, 100);
    // The anchor is the centre by default, so the node's corner lies at (95, 95) and its position
    // reads as (5, 5) in its own space.
    expectNear(plain->convertToNodeSpace({100, 100}), {5, 5});
}

// A node keeps its transform between calls: every change of what places it must show in the
// next one, exactly as on a node that had the change from the start.
TEST(NodeGeometry, ATransformReadBeforeAChangeFollowsIt) {
    gvtest::TestEnv env;
    struct Case {
        const char* what;
        void (*change)(Node*);
        bool movesIt = true;
    } cases[] = {
        {"position", [](Node* n) { n->setPosition(31, -7); }},
        {"position x y", [](Node* n) { n->setPosition({-2.5f, 90}); }},
        {"anchor", [](Node* n) { n->setAnchorPoint({0.2f, 1}); }},
        {"content size", [](Node* n) { n->setContentSize({64, 12}); }},
        {"scale", [](Node* n) { n->setScale(1.75f); }},
        {"scale x", [](Node* n) { n->setScaleX(-1); }},
        {"scale y", [](Node* n) { n->setScaleY(0.5f); }},
        {"rotation", [](Node* n) { n->setRotation(33); }},
        {"rotation back to rest", [](Node* n) { n->setRotation(33); n->nodeToParentTransform(); n->setRotation(0); }, false},
        {"skew x", [](Node* n) { n->setSkewX(12); }},
        {"skew y", [](Node* n) { n->setSkewY(-20); }},
        {"placed by its corner", [](Node* n) { n->ignoreAnchorPointForPosition(true); }},
    };
    // Gives two nodes the same starting state, so that the only difference between them is whether
    // the transform was read before the change.
    const auto placed = [] {
        Node* n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 50);
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* read = placed();
        // This read is the point of the test: it makes the node work out and keep its transform,
        // which the change must then invalidate.
        const Affine before = read->nodeToParentTransform();
        c.change(read);
        Node* fresh = placed();
        c.change(fresh);
        const Affine after = read->nodeToParentTransform(), expected = fresh->nodeToParentTransform();
        // Guards against an empty pass: if a change did nothing, both nodes would agree without
        // proving anything. Only the rotation that returns to 0 is expected to end where it began.
        const bool same = after.a == before.a && after.b == before.b && after.c == before.c &&
                          after.d == before.d && after.tx == before.tx && after.ty == before.ty;
        EXPECT_EQ(same, !c.movesIt);
        // Compared exactly, without a tolerance: both nodes do the same arithmetic on the same
        // values, so any difference means something was left over from the earlier read.
        EXPECT_EQ(after.a, expected.a);
        EXPECT_EQ(after.b, expected.b);
        EXPECT_EQ(after.c, expected.c);
        EXPECT_EQ(after.d, expected.d);
        EXPECT_EQ(after.tx, expected.tx);
        EXPECT_EQ(after.ty, expected.ty);
    }
}

TEST(NodeGeometry, AChildFollowsItsParentAndANewParent) {
    gvtest::TestEnv env;
    Node* first = Node::create();
    first->setPosition(100, 0);
    Node* second = Node::create();
    second->setPosition(0, 200);
    Node* child = Node::create();
    first->addChild(child);
    expectNear(child->convertToWorldSpace({0, 0}), {100, 0});
    // Only the parent changes after the child's world position was read, so nothing is set on the
    // child that could tell it to work its place out again.
    first->setPosition(150, 0);
    expectNear(child->convertToWorldSpace({0, 0}), {150, 0});
    first->setRotation(90);  // clockwise: the child's x runs down the screen
    expectNear(child->convertToWorldSpace({10, 0}), {150, -10});
    // Removal gives up the parent's reference, so this one carries the child across to its new
    // parent. It has to leave the first before it joins the second, because a node that has a
    // parent is refused.
    child->retain();
    child->removeFromParent();
    second->addChild(child);
    child->release();
    expectNear(child->convertToWorldSpace({0, 0}), {0, 200});
}

TEST(NodeGeometry, LayersArePlacedByTheirCornerWhateverTheAnchor) {
    gvtest::TestEnv env;
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    layer->setAnchorPoint({0.5f, 0.5f});
    // An ordinary node of this size with a centre anchor at (0, 0) would span -400 to 400 and -240
    // to 240. The layer's corner stays at its position instead.
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 800, 480));
    layer->setPosition(0, -480);  // a station moved one window down
    EXPECT_EQ(layer->boundingBox(), Rect(0, -480, 800, 480));
    layer->setPosition(0, 0);
    layer->setScale(0.5f);  // scales about the anchor, the centre here
    // The centre (400, 240) stays fixed and each side halves: x runs from 200 to 600 and y from
    // 120 to 360.
    EXPECT_EQ(layer->boundingBox(), Rect(200, 120, 400, 240));
}

TEST(NodeDrawing, VisitDrawsNegativeZFirstAndMultipliesOpacity) {
    gvtest::TestEnv env;
    std::vector<std::string> log;
    Traced* root = Traced::create("root", &log);
    root->setOpacity(128);
    Traced* front = Traced::create("front", &log);
    front->setOpacity(128);
    root->addChild(front, 1);
    root->addChild(Traced::create("back", &log), -1);
    Traced* hidden = Traced::create("hidden", &log);
    hidden->setVisible(false);
    hidden->addChild(Traced::create("under-hidden", &log));
    root->addChild(hidden, 2);
    front->addChild(Traced::create("front-child", &log));
    gvtest::RecordingRenderer renderer;
    // Visited directly, without a scene, so the log holds draws and no enters. The child at z -1
    // is drawn before root itself, the others after it, and the hidden node takes its child out of
    // the drawing with it.
    root->visit(renderer, Affine{}, 255);
    EXPECT_EQ(log, (std::vector<std::string>{"draw back 128", "draw root 128", "draw front 64", "draw front-child 64"}));
}

TEST(NodeDrawing, ColorLayerFillsItsRect) {
    gvtest::TestEnv env;
    ColorLayer* full = ColorLayer::create({10, 20, 30}, 200);
    EXPECT_EQ(full->getContentSize(), Size(800, 480));
    ColorLayer* small = ColorLayer::create({1, 2, 3}, 255, 100, 50);
    small->setPosition(30, 40);
    full->addChild(small);
    Scene* scene = Scene::create();
    scene->addChild(full);
    env.run(scene);
    gvtest::RecordingRenderer renderer;
    Director::instance().drawScene(renderer);
    EXPECT_EQ(renderer.clears, 1);
    // Stops the test here if the count is wrong, since the checks below index into the list.
    ASSERT_EQ(renderer.fills.size(), 2u);
    EXPECT_EQ(renderer.fills[0].rect, Rect(0, 0, 800, 480));
    EXPECT_EQ(renderer.fills[0].color, (Color3B{10, 20, 30}));
    EXPECT_EQ(renderer.fills[0].opacity, 200);
    // The recorded rect is in the layer's own space and starts at (0, 0); where it lands on the
    // screen comes from the world transform, checked next.
    EXPECT_EQ(renderer.fills[1].rect, Rect(0, 0, 100, 50));
    expectNear(renderer.fills[1].world.apply({0, 0}), {30, 40});
    EXPECT_EQ(renderer.fills[1].opacity, 255);  // a colour layer's alpha dims only its own fill
}

TEST(NodeDrawing, ColorLayerAlphaDimsOnlyItsFill) {
    gvtest::TestEnv env;
    std::vector<std::string> log;
    ColorLayer* shade = ColorLayer::create({0, 0, 0}, 80);
    shade->addChild(Traced::create("panel", &log));
    gvtest::RecordingRenderer renderer;
    shade->visit(renderer, Affine{}, 255);
    // If the alpha of 80 were passed down like a node's opacity, the panel would be drawn at 80
    // instead of 255.
    EXPECT_EQ(log, (std::vector<std::string>{"draw panel 255"}));
}
