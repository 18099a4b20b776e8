#include "gv/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "gv/Actions.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Scheduler.h"
#include "gv/Trig.h"

namespace gv {

namespace {

// Insertion counter shared by all nodes, so equal z keeps the order children were added in.
unsigned long nextArrival = 0;

// From this many children on, a parent keeps an index of their tags: the floor looks its dozens
// of children up by tag many times a frame.
constexpr std::size_t kIndexedChildren = 16;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Children are held while a walk over them calls out, so a call that removes one
// (or the parent) leaves the walk safe.
std::vector<RefPtr<Node>> heldCopy(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}

}  // namespace

// Each tag's first child in draw order, kept as children come and go, move in z or change tag.
struct Node::TagIndex {
    std::unordered_map<int, Node*> first;

    static bool drawnBefore(const Node* a, const Node* b) {
        return a->zOrder_ < b->zOrder_ || (a->zOrder_ == b->zOrder_ && a->arrival_ < b->arrival_);
    }
    void add(Node* child) {
        auto [at, fresh] = first.try_emplace(child->tag_, child);
        if (!fresh && drawnBefore(child, at->second)) at->second = child;
    }
    // `child` no longer counts under `tag` (it left `children`, or its tag changed).
    void remove(const Node* child, int tag, const std::vector<Node*>& children) {
        auto at = first.find(tag);
        if (at == first.end() || at->second != child) return;
        for (Node* other : children)
            if (other != child && other->tag_ == tag) {
                at->second = other;
                return;
            }
        first.erase(at);
    }
};

Node::Node() = default;

Node::~Node() {
    // Every timed entry belongs to its node: a node going away cancels them all.
    Director& director = Director::instance();
    director.scheduler().unscheduleAll(this);
    director.actionManager().forgetTarget(this);
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
    // reference is given back.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {  // a node has one parent
        log("addChild: %s already has a parent; not added again", child->className());
        return;
    }
    // This is the parent's own reference; detachChild() or the destructor gives it back.
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // Under a running parent the child enters at once, already linked into the tree. Otherwise it
    // waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
    if (tagIndex_) tagIndex_->add(child);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (tagIndex_) tagIndex_->remove(child, child->tag_, children_);
    insertChild(child, zOrder);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// Removes one child per call, the first in z order, even if several share the tag.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> hold(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have removed the child already (a layer that leaves by itself).
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    if (tagIndex_) tagIndex_->remove(child, child->tag_, children_);
    child->parent_ = nullptr;
    child->release();
}

Node* Node::getChildByTag(int tag) const {
    if (!tagIndex_ && children_.size() >= kIndexedChildren) {
        tagIndex_ = std::make_unique<TagIndex>();
        for (Node* child : children_) tagIndex_->add(child);
    }
    if (tagIndex_) {
        const auto at = tagIndex_->first.find(tag);
        return at == tagIndex_->first.end() ? nullptr : at->second;
    }
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::setTag(int tag) {
    if (tag == tag_) return;
    const int old = tag_;
    tag_ = tag;
    if (parent_ && parent_->tagIndex_) {
        parent_->tagIndex_->remove(this, old, parent_->children_);
        parent_->tagIndex_->add(this);
    }
}

// --- geometry -----------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_) return toParent_;
    // Most nodes are neither rotated nor skewed: their sine, cosine and tangent are those of
    // 0 (Trig gives exactly 1 and 0 for either zero), so the trigonometry is skipped.
    const bool turned = rotation_ != 0 || skewX_ != 0 || skewY_ != 0;
    float cr = 1, sr = 0, kx = 0, ky = 0;
    if (turned) {
        const float rot = radians(rotation_);
        cr = Trig::cos(rot);
        sr = Trig::sin(rot);
        kx = Trig::tan(radians(skewX_));
        ky = Trig::tan(radians(skewY_));
    }
    const Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Scale, then skew, then rotate clockwise (y is up), all about the pivot.
    // skew matrix [[1, kx], [ky, 1]] times scale diag(sx, sy)
    const float m00 = scaleX_, m01 = kx * scaleY_, m10 = ky * scaleX_, m11 = scaleY_;
    // rotation [[cr, sr], [-sr, cr]] times the above
    Affine t;
    t.a = cr * m00 + sr * m10;
    t.c = cr * m01 + sr * m11;
    t.b = -sr * m00 + cr * m10;
    t.d = -sr * m01 + cr * m11;
    const Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
    t.tx = origin.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = origin.y - (t.b * pivot.x + t.d * pivot.y);
    toParent_ = t;
    transformDirty_ = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's, going
    // outward to the root.
    for (const Node* up = parent_; up; up = up->parent_) t = t.concat(up->nodeToParentTransform());
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().bounds({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// --- life ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by one of these calls is entered by addChild(); the
    // copy being walked does not contain it.
    running_ = true;
    for (auto& child : heldCopy(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : heldCopy(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    for (auto& child : heldCopy(children_))
        if (child->parent_ == this && child->running_) child->onExit();
    // Cleared last, so the children leave while their parent still counts as running.
    running_ = false;
}

// Reaches the whole subtree, so a detached branch keeps no timers on its descendants either.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (auto& child : heldCopy(children_)) child->cleanup();
}

// --- time ---------------------------------------------------------------------------------

void Node::schedule(const std::string& key, ScheduleCallback cb, float interval, unsigned repeat,
                    float delay) {
    const unsigned intervalTicks = Scheduler::secondsToTicks(interval);
    // A negative delay waits one full interval before the first call, while zero fires on the next
    // tick that counts for this node. Since repeat counts the calls after the first, 2 gives three
    // calls.
    const unsigned delayTicks = delay < 0 ? intervalTicks : Scheduler::secondsToTicks(delay);
    Director::instance().scheduler().schedule(this, key, std::move(cb), intervalTicks, repeat, delayTicks);
}

void Node::scheduleOnce(const std::string& key, ScheduleCallback cb, float delay) {
    // The interval equals the delay so the one call gets dt = delay.
    schedule(key, std::move(cb), delay, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

void Node::unscheduleAllSelectors() { Director::instance().scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this, false);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// The scheduler's pause flag belongs to this node alone, so schedules of its children keep
// running.
void Node::pauseSchedulerAndActions() {
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
}

// True if either half is paused, so it does not tell which one.
bool Node::isPaused() const { return schedulesPaused_ || actionsPaused_; }

// --- drawing ------------------------------------------------------------------------------

void Node::draw(Renderer&, const Affine&, unsigned char) {}

void Node::visit(Renderer& renderer, const Affine& parentWorld, unsigned char parentOpacity) {
    // Hiding a node hides its whole subtree, since the children are visited only from here.
    if (!visible_) return;
    const Affine world = nodeToParentTransform().concat(parentWorld);
    // Opacities multiply down the tree: 128 under a parent at 128 gives 16384 / 255, cut to 64.
    const auto own = static_cast<unsigned char>(parentOpacity * opacity_ / 255);
    // Drawing leaves the tree alone, so the children are walked in place (no copy per frame).
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world, own);
    // draw() receives the parent's opacity without this node's own factor, while the children
    // receive the product.
    draw(renderer, world, parentOpacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, own);
}

void Node::dumpGame(nlohmann::json&) const {}

void Node::declareTapTargets(TapTargets&) {}

}  // namespace gv
