/*
 * Walks a node tree to collect the screen boxes of what can be tapped, then answers questions
 * about that list. Each visible node the walk reaches is handed the collector through
 * declareTapTargets, and the boxes it adds are turned into screen boxes with the transform held in
 * the declaring fields at that moment. One walk goes in drawing order and collects everything not
 * covered, the other goes from front to back and stops at a point. The queries return indexes into
 * the collected list, or npos, so an index means nothing for another list.
 */
#include "gv/TapTargets.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gv/Director.h"

namespace gv {

namespace {

// Enough for a busy floor's targets at the first allocation.
constexpr std::size_t kTypicalCount = 32;

// A step along must be more than rounding to count as lying that way.
constexpr float kAlongSlack = 0.5f;
// Across the direction a gap between the boxes weighs twice a step along it: the target in line
// wins over one as near off to the side.
constexpr float kAcrossWeight = 2;

// How far apart two spans are on one axis, 0 when they overlap or touch.
float spanGap(float minA, float maxA, float minB, float maxB) { return std::max({0.0f, minB - maxA, minA - maxB}); }

// Straight-line distance between the nearest points of two boxes, 0 when they overlap or touch:
// gaps of 3 in x and 4 in y give 5.
float rectGap(const Rect& a, const Rect& b) {
    const float dx = spanGap(a.minX(), a.maxX(), b.minX(), b.maxX());
    const float dy = spanGap(a.minY(), a.maxY(), b.minY(), b.maxY());
    return std::sqrt(dx * dx + dy * dy);
}

float pointGap(const Rect& r, Vec2 p) { return rectGap(r, Rect{p.x, p.y, 0, 0}); }

}  // namespace

TapTargets TapTargets::ofRunningScene() {
    Director& director = Director::instance();
    Scene* scene = director.getRunningScene();
    if (!scene || !director.takesInput()) return {};
    return of(*scene);
}

// The list is partial and runs front to back by node: it ends with the node whose box holds the
// point, or with the first cover met.
TapTargets TapTargets::ofRunningSceneFor(Vec2 point) {
    Director& director = Director::instance();
    Scene* scene = director.getRunningScene();
    if (!scene || !director.takesInput()) return {};
    TapTargets targets;
    targets.probe_ = &point;
    targets.gatherBack(*scene, Affine());
    // The probe is this call's own parameter, so the pointer must not leave with the returned
    // object.
    targets.probe_ = nullptr;
    return targets;
}

TapTargets TapTargets::of(Node& root) {
    TapTargets targets;
    targets.gather(root, Affine());
    return targets;
}

void TapTargets::gather(Node& node, const Affine& parentWorld) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    if (children.empty()) {
        // Cleared before the leaf declares, so a cover drops what was drawn earlier but keeps its
        // own targets.
        if (node.coversTapsBelow()) targets_.clear();
        declareLeaf(node, parentWorld);
        return;
    }
    const Affine world = node.nodeToParentTransform().concat(parentWorld);
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) gather(*children[i], world);
    if (node.coversTapsBelow()) targets_.clear();
    // Set only after the children behind are done, since their walk overwrites the same field.
    declaring_ = world;
    node.declareTapTargets(*this);
    for (; i < children.size(); ++i) gather(*children[i], world);
}

// Returns true once the walk is over, and each caller passes that up at once. A cover needs no
// clearing here, because what it hides is not visited at all.
bool TapTargets::gatherBack(Node& node, const Affine& parentWorld) {
    if (!node.isVisible()) return false;
    const auto& children = node.getChildren();
    if (children.empty()) {
        declareLeaf(node, parentWorld);
        return probeHit_ || node.coversTapsBelow();
    }
    const Affine world = node.nodeToParentTransform().concat(parentWorld);
    std::size_t behind = 0;  // the children drawn before the node itself
    while (behind < children.size() && children[behind]->getZOrder() < 0) ++behind;
    for (std::size_t i = children.size(); i > behind; --i)
        if (gatherBack(*children[i - 1], world)) return true;
    declaring_ = world;
    node.declareTapTargets(*this);
    // A box holds the probe, or nothing drawn before a cover counts: the walk is over.
    if (probeHit_ || node.coversTapsBelow()) return true;
    for (std::size_t i = behind; i > 0; --i)
        if (gatherBack(*children[i - 1], world)) return true;
    return false;
}

void TapTargets::declareLeaf(Node& node, const Affine& parentWorld) {
    // Most nodes are pictures that declare nothing: their place is worked out only if asked.
    declaringNode_ = &node;
    declaringParent_ = &parentWorld;
    node.declareTapTargets(*this);
    // A leaf that added nothing leaves this set, and the next node's boxes would then be placed by
    // the leaf's transform.
    declaringNode_ = nullptr;
}

// A leaf's first box works out the transform and clears declaringNode_, so its further boxes reuse
// the result.
TapTarget& TapTargets::add(Node* node, const Rect& box) {
    if (declaringNode_) {
        declaring_ = declaringNode_->nodeToParentTransform().concat(*declaringParent_);
        declaringNode_ = nullptr;
    }
    return addOnScreen(node, declaring_.bounds(box));
}

Rect TapTargets::onScreen(const Node& node) {
    const Size& size = node.getContentSize();
    return node.nodeToWorldTransform().bounds({0, 0, size.width, size.height});
}

// The reference points into the list and holds only until the next target is added, which may move
// the storage.
TapTarget& TapTargets::addOnScreen(Node* node, const Rect& box) {
    if (targets_.empty()) targets_.reserve(kTypicalCount);
    if (probe_ && box.containsPoint(*probe_)) probeHit_ = true;
    TapTarget& target = targets_.emplace_back();
    target.node = node;
    target.box = box;
    return target;
}

// Rows from top to bottom, with y growing upwards, and each row from left to right. The highest
// box left opens a row, and those after it join while their middle lies within its height: with an
// opener from 100 to 140, a middle at 110 joins and one at 90 starts the next row.
std::vector<std::size_t> TapTargets::readingOrder() const {
    std::vector<std::size_t> order(targets_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const Rect &ra = targets_[a].box, &rb = targets_[b].box;
        if (ra.maxY() != rb.maxY()) return ra.maxY() > rb.maxY();
        return ra.minX() < rb.minX();
    });
    auto rowStart = order.begin();
    while (rowStart != order.end()) {
        const Rect& anchor = targets_[*rowStart].box;
        auto rowEnd = std::find_if(rowStart + 1, order.end(), [&](std::size_t i) {
            const float y = targets_[i].box.midY();
            return y < anchor.minY() || y > anchor.maxY();
        });
        std::stable_sort(rowStart, rowEnd, [this](std::size_t a, std::size_t b) {
            const Rect &ra = targets_[a].box, &rb = targets_[b].box;
            if (ra.midX() != rb.midX()) return ra.midX() < rb.midX();
            return ra.midY() > rb.midY();
        });
        rowStart = rowEnd;
    }
    return order;
}

// Expects a direction of length 1 along one axis, as any x at all makes it count as sideways. The
// lowest score wins: a target 100 ahead in line scores 100 and beats one 60 ahead with a gap of
// 30, which scores 120. On a tie the earlier one stays.
std::size_t TapTargets::inDirection(std::size_t from, Vec2 direction) const {
    if (from >= targets_.size()) return npos;
    const Rect& here = targets_[from].box;
    const Vec2 centre = targets_[from].centre();
    const bool across = direction.x != 0;  // moving left or right: the gap is in y
    std::size_t best = npos;
    float bestScore = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (i == from) continue;
        const Vec2 step = targets_[i].centre() - centre;
        const float along = step.x * direction.x + step.y * direction.y;
        if (along <= kAlongSlack) continue;
        const Rect& there = targets_[i].box;
        const float gap = across ? spanGap(here.minY(), here.maxY(), there.minY(), there.maxY())
                                 : spanGap(here.minX(), here.maxX(), there.minX(), there.maxX());
        const float score = along + kAcrossWeight * gap;
        if (best == npos || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// Measures to centres, not edges, and gives npos only for an empty list.
std::size_t TapTargets::nearestTo(Vec2 point) const {
    std::size_t best = npos;
    float bestDistance = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const float d = targets_[i].centre().distance(point);
        if (best == npos || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::size_t TapTargets::find(const Node* node, int part) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].node == node && targets_[i].part == part) return i;
    return npos;
}

std::size_t TapTargets::withShortcut(std::string_view key) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].shortcut && key == targets_[i].shortcut) return i;
    return npos;
}

std::size_t TapTargets::pauseButton() const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].pause) return i;
    return npos;
}

// Finds the one box a near miss was meant for. Each box reaches out by slop, but no further than
// half the gap to its nearest neighbour: with slop 20 and boxes 16 apart each reaches 8, so a
// touch 5 from one and 11 from the other goes to the first. Boxes that touch or overlap another
// get no reach.
std::size_t TapTargets::forgivingTouch(Vec2 point, float slop) const {
    if (!(slop > 0)) return npos;
    for (const TapTarget& t : targets_)
        if (t.box.containsPoint(point)) return npos;  // a box is hit: the touch goes where it lands
    std::size_t found = npos;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const float gap = pointGap(targets_[i].box, point);
        if (gap > slop) continue;
        float cap = slop;
        // Stops as soon as the cap falls below the gap, since further neighbours can only lower
        // it.
        for (std::size_t j = 0; j < targets_.size() && gap <= cap; ++j)
            if (j != i) cap = std::min(cap, rectGap(targets_[i].box, targets_[j].box) / 2);
        if (gap > cap) continue;
        if (found != npos) return npos;  // two within reach: neither is meant more than the other
        found = i;
    }
    return found;
}

}  // namespace gv
