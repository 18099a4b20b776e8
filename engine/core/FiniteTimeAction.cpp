/*
 * Turns ticks into progress between 0 and 1 for update() and returns the ticks it did not use,
 * which lets Repeat and RepeatForever carry them into the next run.
 */
#include "gv/Actions.h"

#include "gv/Scheduler.h"

namespace gv {

FiniteTimeAction::FiniteTimeAction(float seconds) : duration_(Scheduler::secondsToTicks(seconds)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = false;
}

unsigned FiniteTimeAction::step(unsigned ticks) {
    if (isDone()) return ticks;
    started_ = true;
    if (duration_ == 0) {  // instant: takes no time, so every tick is left over
        update(1);
        return ticks;
    }
    if (ticks == 0) return 0;
    // With a duration of 10 and 8 elapsed, a step of 5 uses 2, calls update(1) and returns 3.
    const unsigned needed = duration_ - elapsed_;
    if (ticks >= needed) {
        elapsed_ = duration_;
        update(1);
        return ticks - needed;
    }
    elapsed_ += ticks;
    update(static_cast<float>(elapsed_) / static_cast<float>(duration_));
    return 0;
}

}  // namespace gv
