/*
 * Timed action built from a displacement, delta_, and a duration; the constructor takes no start
 * point, which depends on the target node.
 */
#pragma once
#include "gv/FiniteTimeAction.h"
#include "gv/Geometry.h"

namespace gv {

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    const char* name() const override { return "MoveBy"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    MoveBy(float s, Vec2 d) : FiniteTimeAction(s), delta_(d) {}
    Vec2 from_, delta_;
};

}  // namespace gv
