/*
 * A timed action that keeps no starting value of its own and, unlike Blink, leaves stop()
 * un-overridden.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

class FadeOut : public FiniteTimeAction {
public:
    static FadeOut* create(float seconds);
    const char* name() const override { return "FadeOut"; }
    void update(float t) override;
protected:
    explicit FadeOut(float s) : FiniteTimeAction(s) {}
};

}  // namespace gv
