#include "gv/Actions.h"

#include <climits>

namespace gv {

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
    auto* a = new Sequence(std::move(actions));
    a->autorelease();
    return a;
}

Sequence* Sequence::create(FiniteTimeAction* a, FiniteTimeAction* b) { return create(std::vector{a, b}); }

Sequence* Sequence::create(FiniteTimeAction* a, FiniteTimeAction* b, FiniteTimeAction* c) {
    return create(std::vector{a, b, c});
}

Sequence::Sequence(std::vector<FiniteTimeAction*> a) : FiniteTimeAction(0) {
    unsigned long long total = 0;
    for (FiniteTimeAction* action : a) {
        if (!action) continue;  // a factory that failed leaves a gap, not a crash
        action->retain();
        actions_.push_back(action);
        total += action->durationTicks();
    }
    duration_ = total > UINT_MAX ? UINT_MAX : static_cast<unsigned>(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(t);
}

void Sequence::stop() {
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    FiniteTimeAction::stop();
}

bool Sequence::isDone() const { return started_ && current_ >= actions_.size(); }

unsigned Sequence::step(unsigned ticks) {
    if (isDone()) return ticks;
    started_ = true;
    unsigned remaining = ticks;
    // Ticks one action did not need go to the next, and instant actions take none, so a
    // call-back after a move runs on the move's last tick.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        const unsigned left = action->step(remaining);
        if (!target_) return 0;  // stopped from inside a call-back
        if (!action->isDone()) return 0;
        action->stop();
        ++current_;
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
        remaining = left;
    }
    elapsed_ = duration_;
    return remaining;
}

}  // namespace gv
