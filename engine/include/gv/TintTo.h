/*
 * Moves a node's colour to a target over the given seconds; the constructor sets the target but
 * not the start colour.
 */
#pragma once
#include "gv/FiniteTimeAction.h"
#include "gv/Geometry.h"

namespace gv {

class TintTo : public FiniteTimeAction {
public:
    static TintTo* create(float seconds, Color3B to);
    const char* name() const override { return "TintTo"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    TintTo(float s, Color3B c) : FiniteTimeAction(s), to_(c) {}
    Color3B from_, to_;
};

}  // namespace gv
