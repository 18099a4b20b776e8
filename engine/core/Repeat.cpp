/*
 * Runs the inner action times_ times in a row, feeding the ticks one run leaves over into the
 * next, so no time is lost between runs.
 */
#include "gv/Actions.h"

#include <climits>

namespace gv {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return nullptr;
    auto* a = new Repeat(inner, times);
    a->autorelease();
    return a;
}

Repeat::Repeat(FiniteTimeAction* inner, unsigned times) : FiniteTimeAction(0), inner_(inner), times_(times) {
    inner_->retain();
    // Multiplied in 64 bits and capped, since the product can exceed what unsigned holds.
    const unsigned long long total = static_cast<unsigned long long>(inner->durationTicks()) * times;
    duration_ = total > UINT_MAX ? UINT_MAX : static_cast<unsigned>(total);
}

Repeat::~Repeat() { inner_->release(); }

void Repeat::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

void Repeat::stop() {
    if (inner_->getTarget()) inner_->stop();
    FiniteTimeAction::stop();
}

// Requires started_, so a repeat of zero times still takes one step, which returns all its ticks.
bool Repeat::isDone() const { return started_ && done_ >= times_; }

unsigned Repeat::step(unsigned ticks) {
    if (isDone()) return ticks;
    started_ = true;
    unsigned remaining = ticks;
    while (done_ < times_) {
        // With an inner action of 4 ticks, step(10) leaves 6, then 2, and the third run ends the
        // step half done.
        const unsigned left = inner_->step(remaining);
        if (!target_) return 0;  // stopped from inside a call-back
        if (!inner_->isDone()) return 0;
        inner_->stop();
        ++done_;
        remaining = left;
        if (done_ < times_) {
            inner_->startWithTarget(target_);
            if (remaining == 0 && inner_->durationTicks() > 0) return 0;
        }
    }
    elapsed_ = duration_;
    return remaining;
}

}  // namespace gv
