#pragma once
#include "gv/Layer.h"

namespace gv {
class Menu;
class MenuItem;
}

// Switches the background music and the sound effects on and off; each switch is stored at
// once and heard from the next sound on. A button in the lower right corner (the return
// button's mirror) leads to the second page: the volumes and the clear cues.
class RQGameSettingView : public gv::Layer {
public:
    static constexpr int kMusicTag = 0;
    static constexpr int kEffectTag = 1;
    static constexpr int kMoreTag = 2;  // the second page's button
    static constexpr const char* kMorePicture = "RQSettingsMore.png";

    static gv::Scene* scene();
    static RQGameSettingView* create() { return gv::makeAuto<RQGameSettingView>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQGameSettingView"; }

    void createGameSettingViewReturnMenu();
    void createGameSettingViewMenu();
    void createGameSettingViewMoreMenu();
    void returnCallback(gv::MenuItem* sender);
    void menuCallback(gv::MenuItem* sender);
    void moreCallback(gv::MenuItem* sender);
    void keyBackClicked() override;
    gv::Menu* getSwitchMenu() const { return switchMenu; }

private:
    gv::Menu* switchMenu = nullptr;  // child
};
