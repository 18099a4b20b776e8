/*
 * Plays one finite action a set number of times. update() does nothing here, so the rounds advance
 * through step(), which counts in whole ticks.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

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

}  // namespace gv
