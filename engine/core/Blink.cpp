#include "gv/Actions.h"

#include <cmath>

#include "gv/Node.h"

namespace gv {

Blink* Blink::create(float seconds, unsigned times) {
    auto* a = new Blink(seconds, times);
    a->autorelease();
    return a;
}

void Blink::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    originalVisible_ = t->isVisible();
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    FiniteTimeAction::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1 || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each of the `times` slices shows the node hidden in its first half, shown in its second.
    const float slice = 1.0f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

}  // namespace gv
