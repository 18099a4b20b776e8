#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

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

}  // namespace gv
