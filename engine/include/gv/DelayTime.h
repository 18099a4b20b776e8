/*
 * Uses up time only: update() is empty, so the base class's tick count decides the end.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float seconds);
    const char* name() const override { return "DelayTime"; }
    void update(float) override {}
protected:
    explicit DelayTime(float s) : FiniteTimeAction(s) {}
};

}  // namespace gv
