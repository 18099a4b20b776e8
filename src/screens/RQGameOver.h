#pragma once
#include "gv/Layer.h"

// The earnings sheet over a finished shift.
class RQGameOver : public gv::Layer {
public:
    static RQGameOver* create() { return gv::makeAuto<RQGameOver>(); }
    bool init() override;
    const char* className() const override { return "RQGameOver"; }
    // sold: 14 counts by OrderNo - 1; wasted: 10 counts by waste index. Read only.
    void showEarning(const int* sold, const int* wasted);
};
