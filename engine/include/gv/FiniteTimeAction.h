#pragma once
#include "gv/Action.h"

namespace gv {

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

}  // namespace gv
