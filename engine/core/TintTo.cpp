/*
 * Fades a node's colour from whatever it is at the start to a fixed one, each channel on its own.
 */
#include "gv/Actions.h"

#include <cmath>

#include "gv/Node.h"

namespace gv {

namespace {
unsigned char mix(unsigned char from, unsigned char to, float t) {
    // Rounds to the nearest level and works downwards too: 200 to 100 at t = 0.25 gives 175.
    return static_cast<unsigned char>(std::lround(from + (static_cast<float>(to) - from) * t));
}
}  // namespace

TintTo* TintTo::create(float seconds, Color3B to) {
    auto* a = new TintTo(seconds, to);
    a->autorelease();
    return a;
}

void TintTo::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    from_ = t->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setColor(to_);
        return;
    }
    target_->setColor({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
}

}  // namespace gv
