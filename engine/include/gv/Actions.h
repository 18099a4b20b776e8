#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gv/Geometry.h"
#include "gv/Ref.h"

namespace gv {

class Node;
class SpriteFrame;

// Durations are seconds, counted in whole frames of 1/60 s (rounded to the nearest frame), so
// a 0.8 s move ends exactly on frame 48. A sequence passes leftover ticks on to its next
// action. Every factory returns an autoreleased action; Node::runAction retains it.
class Action : public Ref {
public:
    ~Action() override;
    virtual const char* name() const = 0;  // "MoveTo", "Sequence", ... for the dump
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by one tick; returns the ticks it did not need (0 while still running).
    virtual unsigned step(unsigned ticks) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;  // not retained: the node owns its actions
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    unsigned durationTicks() const { return duration_; }
    float duration() const { return static_cast<float>(duration_) / 60.0f; }
    void startWithTarget(Node* target) override;
    unsigned step(unsigned ticks) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }  // started_: stepped since start
    // Called with t in [0, 1] as time passes; t = 1 exactly once at the end.
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float seconds);
    unsigned duration_ = 0;
    unsigned elapsed_ = 0;
    bool started_ = false;
};

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float seconds, Vec2 target);
    const char* name() const override { return "MoveTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    MoveTo(float s, Vec2 to) : FiniteTimeAction(s), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    const char* name() const override { return "MoveBy"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    MoveBy(float s, Vec2 d) : FiniteTimeAction(s), delta_(d) {}
    Vec2 from_, delta_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float sx, float sy);
    const char* name() const override { return "ScaleTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    ScaleTo(float s, float sx, float sy) : FiniteTimeAction(s), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class FadeOut : public FiniteTimeAction {
public:
    static FadeOut* create(float seconds);
    const char* name() const override { return "FadeOut"; }
    void update(float t) override;
protected:
    explicit FadeOut(float s) : FiniteTimeAction(s) {}
};

class FadeIn : public FiniteTimeAction {
public:
    static FadeIn* create(float seconds);
    const char* name() const override { return "FadeIn"; }
    void update(float t) override;
protected:
    explicit FadeIn(float s) : FiniteTimeAction(s) {}
};

// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public FiniteTimeAction {
public:
    static Blink* create(float seconds, unsigned times);
    const char* name() const override { return "Blink"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
protected:
    Blink(float s, unsigned n) : FiniteTimeAction(s), times_(n) {}
    unsigned times_;
    bool originalVisible_ = true;
};

class TintTo : public FiniteTimeAction {
public:
    static TintTo* create(float seconds, Color3B to);
    const char* name() const override { return "TintTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    TintTo(float s, Color3B c) : FiniteTimeAction(s), to_(c) {}
    Color3B from_, to_;
};

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float seconds);
    const char* name() const override { return "DelayTime"; }
    void update(float) override {}
protected:
    explicit DelayTime(float s) : FiniteTimeAction(s) {}
};

// Instant call-backs. The target node is kept alive while the call runs.
class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> fn);
    const char* name() const override { return "CallFunc"; }
    void update(float t) override;
protected:
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

class CallFuncN : public FiniteTimeAction {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    const char* name() const override { return "CallFuncN"; }
    void update(float t) override;
protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
    bool called_ = false;
};

class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    static Sequence* create(FiniteTimeAction* a, FiniteTimeAction* b);
    static Sequence* create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c);
    ~Sequence() override;
    const char* name() const override { return "Sequence"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    unsigned step(unsigned ticks) override;
    bool isDone() const override;
    void update(float) override {}
protected:
    explicit Sequence(std::vector<FiniteTimeAction*> a);
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::size_t current_ = 0;
};

class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    static Spawn* create(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Spawn() override;
    const char* name() const override { return "Spawn"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    unsigned step(unsigned ticks) override;
    bool isDone() const override;
    void update(float) override {}
protected:
    explicit Spawn(std::vector<FiniteTimeAction*> a);
    std::vector<FiniteTimeAction*> actions_;  // retained
};

class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;
    const char* name() const override { return "Repeat"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    unsigned step(unsigned ticks) override;
    bool isDone() const override;
    void update(float) override {}
protected:
    Repeat(FiniteTimeAction* inner, unsigned times);
    FiniteTimeAction* inner_;  // retained; restarted for every round
    unsigned times_, done_ = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* inner);
    ~RepeatForever() override;
    const char* name() const override { return "RepeatForever"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    unsigned step(unsigned ticks) override;
    bool isDone() const override { return false; }
protected:
    explicit RepeatForever(FiniteTimeAction* inner);
    FiniteTimeAction* inner_;
};

// A frame animation: frames shown in turn, delayPerUnit seconds each.
class Animation : public Ref {
public:
    static Animation* create(float delayPerUnit);
    ~Animation() override;
    void addSpriteFrame(SpriteFrame* frame);            // retained
    void addSpriteFrameWithFileName(const std::string& file);  // whole picture as the frame
    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerUnit() const { return delay_; }
    // Restore the sprite's original frame when the animation ends (default false).
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool restoreOriginalFrame() const { return restore_; }
private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0.1f;
    bool restore_ = false;
};

// Plays an Animation on a Sprite target.
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    const char* name() const override { return "Animate"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
protected:
    explicit Animate(Animation* a);
    Animation* animation_;  // retained
    SpriteFrame* original_ = nullptr;  // retained while running
    int lastFrame_ = -1;
};

// The orbit-camera flip seen in 2D: angles in degrees. The node's x scale follows the cosine
// of the Z angle and its skew the X angle, so a flip reads as the picture turning over.
class OrbitCamera : public FiniteTimeAction {
public:
    static OrbitCamera* create(float seconds, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    const char* name() const override { return "OrbitCamera"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    OrbitCamera(float s, float r, float dr, float z, float dz, float x, float dx)
        : FiniteTimeAction(s), radius_(r), deltaRadius_(dr), angleZ_(z), deltaZ_(dz), angleX_(x), deltaX_(dx) {}
    float radius_, deltaRadius_, angleZ_, deltaZ_, angleX_, deltaX_;
    float baseScaleX_ = 1, baseScaleY_ = 1;
    float baseSkewX_ = 0, baseSkewY_ = 0;
};

}  // namespace gv
