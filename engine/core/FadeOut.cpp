/*
 * Lowers the target's opacity from 255 to 0 as t runs from 0 to 1: t = 0.25 gives 191.
 */
#include "gv/Actions.h"

#include <cmath>

#include "gv/Node.h"

namespace gv {

FadeOut* FadeOut::create(float seconds) {
    auto* a = new FadeOut(seconds);
    a->autorelease();
    return a;
}

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(static_cast<unsigned char>(std::lround(255.0f * (1.0f - t))));
}

}  // namespace gv
