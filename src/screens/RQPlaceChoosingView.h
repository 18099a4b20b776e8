#pragma once
#include "screens/RQChoosingView.h"

// The mode choice: the choosing view with its list of modes (tag = the floor's mode).
struct RQPlaceChoosingView {
    static constexpr int kContinuousTag = RQChoosingView::kContinuousTag;
    static constexpr int kTimeLimitedTag = RQChoosingView::kTimeLimitedTag;
    static gv::Scene* scene() { return RQChoosingView::modeScene(); }
};
