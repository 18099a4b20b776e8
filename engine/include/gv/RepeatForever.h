/*
 * Wraps a finite action in one that never reports itself done, so it has to be ended from outside.
 * As an Action but not a FiniteTimeAction, it cannot go inside Sequence, Spawn or Repeat.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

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

}  // namespace gv
