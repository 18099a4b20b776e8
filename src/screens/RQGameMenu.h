#pragma once
#include "gv/Layer.h"

// The pause menu over a paused shift.
class RQGameMenu : public gv::ColorLayer {
public:
    static RQGameMenu* create() { return gv::makeAuto<RQGameMenu>(); }
    bool init() override;
    const char* className() const override { return "RQGameMenu"; }
    void setGoToHelp(bool b) { goToHelp_ = b; }
    bool getGoToHelp() const { return goToHelp_; }

private:
    bool goToHelp_ = false;
};
