#pragma once
#include "gv/Layer.h"

// The main menu with the balance sheet.
class RQOpeningView : public gv::Layer {
public:
    static gv::Scene* scene();
    static RQOpeningView* create() { return gv::makeAuto<RQOpeningView>(); }
    bool init() override;
    const char* className() const override { return "RQOpeningView"; }
};
