#include "gv/Actions.h"
#include "gv/Node.h"

namespace gv {

MoveTo* MoveTo::create(float seconds, Vec2 target) {
    auto* a = new MoveTo(seconds, target);
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end is set exactly, not interpolated, so a move lands on its target.
    target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace gv
