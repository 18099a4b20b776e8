#include "gv/Actions.h"

namespace gv {

Action::~Action() = default;

void Action::startWithTarget(Node* target) { target_ = target; }

// A stopped action has no target; composites check that after every call-out, since a
// call-back inside them may stop the whole action.
void Action::stop() { target_ = nullptr; }

}  // namespace gv
