#include "gv/Actions.h"
#include "gv/Node.h"

namespace gv {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN(std::move(fn));
    a->autorelease();
    return a;
}

void CallFuncN::update(float) {
    // step() calls this once per start, so a repeated call-back runs every round.
    called_ = true;
    RefPtr<Node> hold(target_);  // the call may remove its own node
    RefPtr<CallFuncN> self(this);
    if (fn_) fn_(target_);
}

}  // namespace gv
