/*
 * Raises the target's opacity with progress t, from 0 to 255, rounded to nearest: t = 0.5 gives
 * 128.
 */
#include "gv/Actions.h"

#include <cmath>

#include "gv/Node.h"

namespace gv {

FadeIn* FadeIn::create(float seconds) {
    auto* a = new FadeIn(seconds);
    a->autorelease();
    return a;
}

void FadeIn::update(float t) {
    if (target_) target_->setOpacity(static_cast<unsigned char>(std::lround(255.0f * t)));
}

}  // namespace gv
