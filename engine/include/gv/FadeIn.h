/*
 * A timed action driven through update(t), where t runs within 0 to 1 over the duration.
 */
#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

class FadeIn : public FiniteTimeAction {
public:
    static FadeIn* create(float seconds);
    const char* name() const override { return "FadeIn"; }
    void update(float t) override;
protected:
    explicit FadeIn(float s) : FiniteTimeAction(s) {}
};

}  // namespace gv
