/*
 * Holds a list of finite actions and the index of the one in progress, so that they run one after
 * another. Time is handed on through step() in ticks, which is why update() is empty.
 */
#pragma once
#include <vector>

#include "gv/FiniteTimeAction.h"

namespace gv {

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

}  // namespace gv
