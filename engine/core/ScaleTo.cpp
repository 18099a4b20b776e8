/*
 * Scales each axis from the value found at start to its own target: from 1 to 3, t = 0.25 gives
 * 1.5.
 */
#include "gv/Actions.h"
#include "gv/Node.h"

namespace gv {

ScaleTo* ScaleTo::create(float seconds, float scale) { return create(seconds, scale, scale); }

ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
    auto* a = new ScaleTo(seconds, sx, sy);
    a->autorelease();
    return a;
}

void ScaleTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end values are set directly, so rounding in the interpolation cannot leave the node
    // slightly off.
    if (t >= 1) {
        target_->setScaleX(toX_);
        target_->setScaleY(toY_);
        return;
    }
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

}  // namespace gv
