#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "gv/Geometry.h"
#include "gv/TapTarget.h"

namespace gv {

class Node;

// The tap targets of the running screen, gathered from its nodes in draw order: each node
// declares its own (Node::declareTapTargets), and a node that takes every tap
// (Node::coversTapsBelow) hides those of everything drawn before it. Nothing is gathered from
// a node that is hidden, nor from anything under it, nor during a scene transition. The
// questions the keys, the pad and a forgiving touch ask of them are here too.
class TapTargets {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The running scene's targets now.
    static TapTargets ofRunningScene();
    // Those a touch at `point` needs: the targets drawn after the last cover, gathered from
    // the last drawn back, and only until a box holds the point (nothing else changes where
    // such a touch goes, so forgivingTouch answers as for every target, in whatever order).
    static TapTargets ofRunningSceneFor(Vec2 point);
    // Those of the tree under `root`, drawn as the scene draws it.
    static TapTargets of(Node& root);

    // For a node declaring its targets: a target on `node` whose hit area is `box` in the
    // declaring node's own space. The reference is good until the next add.
    TapTarget& add(Node* node, const Rect& box);
    // The same for a hit area fixed on the screen, in design space.
    TapTarget& addOnScreen(Node* node, const Rect& box);
    // A node's own box (its content) where it is on the screen.
    static Rect onScreen(const Node& node);

    std::size_t size() const { return targets_.size(); }
    bool empty() const { return targets_.empty(); }
    const TapTarget& operator[](std::size_t i) const { return targets_[i]; }
    TapTarget& operator[](std::size_t i) { return targets_[i]; }
    const std::vector<TapTarget>& list() const { return targets_; }

    // Indexes in reading order: rows from the top down (a box joins the row of the first box
    // its centre lies beside), each row from left to right.
    std::vector<std::size_t> readingOrder() const;
    // The target nearest `from` in the direction (a unit step along an axis, y up): its centre
    // further that way, the gap between the boxes across the direction weighing twice the
    // distance along; npos when none lies that way.
    std::size_t inDirection(std::size_t from, Vec2 direction) const;
    // The target whose centre is nearest the point; npos when there is none.
    std::size_t nearestTo(Vec2 point) const;
    std::size_t find(const Node* node, int part) const;
    std::size_t withShortcut(std::string_view key) const;
    std::size_t pauseButton() const;
    // A touch at `point` inside no box but within `slop` of exactly one box goes to that
    // target: its index, else npos. Each box's slop is capped at half the gap to the box
    // nearest it, so no two boxes' slops ever overlap.
    std::size_t forgivingTouch(Vec2 point, float slop) const;

private:
    // `parentWorld`: the parent's world transform.
    void gather(Node& node, const Affine& parentWorld);
    // The same, from what is drawn last back to what is drawn first; true once the walk is
    // over: a box holds the probe, or a cover was reached (nothing drawn before it counts).
    bool gatherBack(Node& node, const Affine& parentWorld);
    // A node with no children declares, its world transform worked out at its first box.
    void declareLeaf(Node& node, const Affine& parentWorld);

    std::vector<TapTarget> targets_;
    Affine declaring_;  // the world transform of the node declaring now
    // A leaf declaring now whose world transform is not worked out yet (declaring_ is not it).
    Node* declaringNode_ = nullptr;
    const Affine* declaringParent_ = nullptr;
    const Vec2* probe_ = nullptr;  // the touch gathered for (ofRunningSceneFor)
    bool probeHit_ = false;        // a box gathered holds it
};

}  // namespace gv
