/*
 * Changes a node's scale over time, with separate targets for x and y. The targets are fixed at
 * construction, while the start values merely default to 1.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float sx, float sy);
    const char* name() const override { return "ScaleTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    ScaleTo(float s, float sx, float sy) : FiniteTimeAction(s), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

}  // namespace gv
