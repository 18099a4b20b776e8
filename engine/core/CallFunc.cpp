#include "gv/Actions.h"
#include "gv/Node.h"

namespace gv {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc(std::move(fn));
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    // step() calls this once per start, so a repeated call-back runs every round.
    called_ = true;
    RefPtr<Node> hold(target_);  // the call may remove its own node
    RefPtr<CallFunc> self(this);
    if (fn_) fn_();
}

}  // namespace gv
