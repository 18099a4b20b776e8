#pragma once
#include "screens/RQChoosingView.h"

// The difficulty choice: the choosing view with its list of difficulties (tag = the floor's
// type).
struct RQTypeChoosingView {
    static constexpr int kEasyTag = RQChoosingView::kEasyTag;
    static constexpr int kNormalTag = RQChoosingView::kNormalTag;
    static constexpr int kHardTag = RQChoosingView::kHardTag;
    static gv::Scene* scene() { return RQChoosingView::difficultyScene(); }
};
