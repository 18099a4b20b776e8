/*
 * An action of zero length that carries a function taking a Node pointer.
 */
#pragma once
#include <functional>

#include "gv/FiniteTimeAction.h"

namespace gv {

class Node;

class CallFuncN : public FiniteTimeAction {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    const char* name() const override { return "CallFuncN"; }
    void update(float t) override;
protected:
    // With zero duration, isDone() waits only for started_, not for elapsed ticks.
    explicit CallFuncN(std::function<void(Node*)> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
    bool called_ = false;
};

}  // namespace gv
