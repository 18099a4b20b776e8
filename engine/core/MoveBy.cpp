/*
 * Places the target at its starting position plus the share t of delta_, so rounding errors do not
 * add up between steps.
 */
#include "gv/Actions.h"
#include "gv/Node.h"

namespace gv {

MoveBy* MoveBy::create(float seconds, Vec2 delta) {
    auto* a = new MoveBy(seconds, delta);
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1 ? from_ + delta_ : from_ + delta_ * t);
}

}  // namespace gv
