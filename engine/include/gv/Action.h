#pragma once
#include "gv/Ref.h"

namespace gv {

class Node;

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

}  // namespace gv
