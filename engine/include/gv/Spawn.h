/*
 * Holds finite actions that run side by side, so unlike Sequence it keeps no index of a current
 * one. Time reaches them through step(), as update() is empty.
 */
#pragma once
#include <vector>

#include "gv/FiniteTimeAction.h"

namespace gv {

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

}  // namespace gv
