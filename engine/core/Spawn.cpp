/*
 * Runs several actions side by side on one target. The constructor retains the children and takes
 * the longest duration as its own. Each step hands the same ticks to every unfinished child, stops
 * those that end, and returns the surplus once all are done.
 */
#include "gv/Actions.h"

#include <algorithm>

namespace gv {

Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) {
    auto* a = new Spawn(std::move(actions));
    a->autorelease();
    return a;
}

Spawn* Spawn::create(FiniteTimeAction* a, FiniteTimeAction* b) { return create(std::vector{a, b}); }

Spawn::Spawn(std::vector<FiniteTimeAction*> a) : FiniteTimeAction(0) {
    for (FiniteTimeAction* action : a) {
        if (!action) continue;
        action->retain();
        actions_.push_back(action);
        duration_ = std::max(duration_, action->durationTicks());
    }
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(t);
}

void Spawn::stop() {
    for (FiniteTimeAction* action : actions_)
        if (action->getTarget()) action->stop();
    FiniteTimeAction::stop();
}

bool Spawn::isDone() const {
    if (!started_) return false;
    // With no children all_of is true, so an empty Spawn is done after its first step and hands
    // back every tick.
    return std::all_of(actions_.begin(), actions_.end(), [](const FiniteTimeAction* a) { return a->isDone(); });
}

unsigned Spawn::step(unsigned ticks) {
    if (isDone()) return ticks;
    started_ = true;
    for (FiniteTimeAction* action : actions_) {
        if (action->isDone()) continue;
        action->step(ticks);
        if (!target_) return 0;  // stopped from inside a call-back
        if (action->isDone()) action->stop();
    }
    // Together the children take as long as the longest of them.
    const unsigned before = elapsed_;
    // Comparing with the ticks left keeps the sum from overflowing. With duration 30, before 28
    // and ticks 5, elapsed_ stops at 30 and 3 ticks are returned.
    elapsed_ = ticks >= duration_ - before ? duration_ : before + ticks;
    if (!isDone()) return 0;
    return ticks - (duration_ - before);
}

}  // namespace gv
