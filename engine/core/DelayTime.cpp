/*
 * Creates an autoreleased delay of the given seconds; keeping it needs a retain.
 */
#include "gv/Actions.h"

namespace gv {

DelayTime* DelayTime::create(float seconds) {
    auto* a = new DelayTime(seconds);
    a->autorelease();
    return a;
}

}  // namespace gv
