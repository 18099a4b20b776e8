/*
 * Restarts its inner action each time it finishes and has no end of its own; only stop() ends it.
 * Ticks left over from one run go into the next, which keeps the rhythm exact.
 */
#include "gv/Actions.h"

namespace gv {

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
    if (!inner) return nullptr;
    auto* a = new RepeatForever(inner);
    a->autorelease();
    return a;
}

RepeatForever::RepeatForever(FiniteTimeAction* inner) : inner_(inner) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner_->startWithTarget(t);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

unsigned RepeatForever::step(unsigned ticks) {
    unsigned remaining = ticks;
    for (;;) {
        // With an inner action of 3 ticks, step(7) leaves 4, then 1, and the third run starts with
        // that one tick.
        const unsigned left = inner_->step(remaining);
        if (!target_) return 0;  // stopped from inside a call-back
        if (!inner_->isDone()) return 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        // An instant inner action runs once per tick, not endlessly within one.
        if (left == 0 || inner_->durationTicks() == 0) return 0;
        remaining = left;
    }
}

}  // namespace gv
