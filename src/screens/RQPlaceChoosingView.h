#pragma once
#include "gv/Layer.h"

namespace gv {
class MenuItem;
}

// Asks for the game mode (tag = the floor's mode: 0 continuous, 1 time-limited), then leads to
// the difficulty choice.
class RQPlaceChoosingView : public gv::Layer {
public:
    static constexpr int kContinuousTag = 0;
    static constexpr int kTimeLimitedTag = 1;

    static gv::Scene* scene();
    static RQPlaceChoosingView* create() { return gv::makeAuto<RQPlaceChoosingView>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQPlaceChoosingView"; }

    void createPlaceChoosingViewReturnMenu();
    void createPlaceChoosingViewMenu();
    void returnCallback(gv::MenuItem* sender);
    void menuCallback(gv::MenuItem* sender);
    void keyBackClicked() override;
};
