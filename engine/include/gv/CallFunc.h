#pragma once
#include <functional>

#include "gv/FiniteTimeAction.h"

namespace gv {

// Instant call-backs. The target node is kept alive while the call runs.
class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> fn);
    const char* name() const override { return "CallFunc"; }
    void update(float t) override;
protected:
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

}  // namespace gv
