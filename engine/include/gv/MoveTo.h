/*
 * Timed action built from an absolute end point, to_; the constructor sets no from_, so the
 * distance is not known at creation.
 */
#pragma once
#include "gv/FiniteTimeAction.h"
#include "gv/Geometry.h"

namespace gv {

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float seconds, Vec2 target);
    const char* name() const override { return "MoveTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    MoveTo(float s, Vec2 to) : FiniteTimeAction(s), to_(to) {}
    Vec2 from_, to_;
};

}  // namespace gv
