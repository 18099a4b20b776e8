#pragma once
#include "gv/Layer.h"

namespace gv {
class MenuItem;
}

// Asks for the difficulty (tag = the floor's type: 0 easy, 1 normal, 2 hard), then starts a
// shift.
class RQTypeChoosingView : public gv::Layer {
public:
    static constexpr int kEasyTag = 0;
    static constexpr int kNormalTag = 1;
    static constexpr int kHardTag = 2;

    static gv::Scene* scene();
    static RQTypeChoosingView* create() { return gv::makeAuto<RQTypeChoosingView>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQTypeChoosingView"; }

    void createTypeChoosingViewReturnMenu();
    void createTypeChoosingViewMenu();
    void returnCallback(gv::MenuItem* sender);
    void menuCallback(gv::MenuItem* sender);
    void keyBackClicked() override;
};
