#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "gv/Geometry.h"
#include "gv/Ref.h"

namespace gv {

class Action;
class Renderer;
class TapTargets;

using ScheduleCallback = std::function<void(float dt)>;  // dt in seconds (ticks / 60)

// A node of the scene tree. Parents retain children. Positions are in the parent's space;
// the default anchor is (0.5, 0.5) and the position names the anchor point.
class Node : public Ref {
public:
    static Node* create() { return makeAuto<Node>(); }
    Node();
    ~Node() override;

    virtual bool init() { return true; }
    // Class name written by the automation dump: the game's classes return their own name.
    virtual const char* className() const { return "Node"; }

    // --- tree ------------------------------------------------------------------------
    // z-order is stable: children of equal z keep insertion order. Adding to a running
    // parent runs the child's onEnter.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // cleanup = stop the node's (and its descendants') actions and schedules. The node is
    // released by the parent; a callback running on it stays safe (the engine holds it).
    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;  // first child with that tag, nullptr when none
    const std::vector<Node*>& getChildren() const { return children_; }  // in draw order
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int zOrder);

    int getTag() const { return tag_; }
    void setTag(int tag);
    int getZOrder() const { return zOrder_; }

    // --- geometry ----------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p) { position_ = p; transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; transformDirty_ = true; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; transformDirty_ = true; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; transformDirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    float getRotation() const { return rotation_; }  // degrees, clockwise as seen
    void setRotation(float degrees) { rotation_ = degrees; transformDirty_ = true; }
    // Skew in degrees, used by the orbit-camera flip to fake a 3D turn in 2D.
    float getSkewX() const { return skewX_; }
    void setSkewX(float d) { skewX_ = d; transformDirty_ = true; }
    float getSkewY() const { return skewY_; }
    void setSkewY(float d) { skewY_ = d; transformDirty_ = true; }

    // Rectangle of the content, transformed into the parent's space (axis-aligned bounds).
    Rect boundingBox() const;
    // Layers and scenes are placed by their bottom-left corner whatever their anchor; the
    // anchor then only names the pivot of scale and rotation.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; transformDirty_ = true; }
    // Kept from one call to the next until one of the members above changes.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- look ----------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    unsigned char getOpacity() const { return opacity_; }
    virtual void setOpacity(unsigned char o) { opacity_ = o; }

    // --- life ------------------------------------------------------------------------------
    virtual void onEnter();   // called when the node joins the running scene; call the base
    virtual void onExit();    // called when it leaves; call the base
    // Called once the scene change that brought the node in is over; recurses into children.
    virtual void onEnterTransitionDidFinish();
    bool isRunning() const { return running_; }
    // Stops this node's actions and schedules and those of every descendant.
    virtual void cleanup();

    // --- time (integer ticks of 1/60 s) -----------------------------------------------
    // interval: seconds between calls, rounded to whole frames; 0 = every frame.
    // repeat: extra calls after the first (kRepeatForever = endless). delay: seconds before
    // the first call (default = interval). A key already scheduled is updated in place.
    // Schedules added during a tick start on the next tick. They belong to this node:
    // cleanup or destruction cancels them. Like actions, they count time and fire only while
    // the node is in the running scene and not paused.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const std::string& key, ScheduleCallback cb, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = -1);
    void scheduleOnce(const std::string& key, ScheduleCallback cb, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;

    // Returns the action; the node's action list retains it. An action started before the
    // node joins the running scene takes its first step once it does.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Pause or resume this node's own schedules and actions (not its children's). Time left
    // to the next call or step is kept.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const;

    // --- drawing and automation ------------------------------------------------------
    // Draws this node's own content with the given world transform; children are drawn by
    // visit(). Negative-z children draw before the node, the rest after. parentOpacity is
    // the product of the ancestors' opacities (0-255): draw multiplies its own in
    // (parentOpacity * getOpacity() / 255), and visit passes that product on to children.
    virtual void draw(Renderer& renderer, const Affine& world, unsigned char parentOpacity);
    virtual void visit(Renderer& renderer, const Affine& parentWorld, unsigned char parentOpacity);
    // Members a node adds to the dump's "game" section (the game's own classes give typed
    // snapshots instead, which the dump writes out); the default adds nothing. `out` is a
    // JSON object.
    virtual void dumpGame(nlohmann::json& out) const;
    // Picture file of the displayed frame (Sprite), or empty.
    virtual std::string imageName() const { return {}; }
    // Label text or text item text, or empty.
    virtual std::string textValue() const { return {}; }

    // --- tap targets (what the keys, a pad and a forgiving touch reach) ------------------
    // The targets this node's touch handling answers to, each with its hit area in this
    // node's space (TapTargets::add); declared once, beside the hit tests. The default
    // declares none.
    virtual void declareTapTargets(TapTargets& targets);
    // True while the node takes every tap (a sheet or menu over the screen): nothing drawn
    // before it is reached.
    virtual bool coversTapsBelow() const { return false; }

protected:
    friend class Scheduler;
    friend class ActionManager;

private:
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int zOrder);
    // A parent of many children finds one by its tag in an index of its own.
    struct TagIndex;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable std::unique_ptr<TagIndex> tagIndex_;  // made at the first look-up among many children
    unsigned long arrival_ = 0;  // insertion counter for stable z
    int tag_ = -1;
    int zOrder_ = 0;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
    mutable Affine toParent_;
    mutable bool transformDirty_ = true;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchor_ = false;
    bool schedulesPaused_ = false;  // kept here so a new node at a freed address starts clean
    bool actionsPaused_ = false;
    Color3B color_;
    unsigned char opacity_ = 255;
};

}  // namespace gv
