#pragma once
#include "gv/Layer.h"

// The pause menu over a paused shift: continue, replay, home, help and the two audio
// switches, plain sprites found by their tags. The floor adds it, pauses itself and hands its
// back key over to the menu; continue (button or back key) gives both back.
class RQGameMenu final : public gv::ColorLayer {
public:
    enum ButtonTag {
        kContinueTag = 1,
        kReplayTag = 2,
        kHomeTag = 3,
        kHelpTag = 4,
        kMusicOnTag = 5,
        kMusicOffTag = 6,
        kEffectOnTag = 7,
        kEffectOffTag = 8,
    };
    static constexpr unsigned char kShadeOpacity = 80;
    static constexpr int kTouchPriority = -1;

    static RQGameMenu* create() { return gv::makeAuto<RQGameMenu>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQGameMenu"; }

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchMoved(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;
    void keyBackClicked() override;

    // True while the tutorial is open over the menu: the menu ignores touches meanwhile.
    void setGoToHelp(bool b) { goToHelp = b; }
    bool getGoToHelp() const { return goToHelp; }
    int getPressedTag() const { return pressedTag; }

    // The menu's members, by their own names: what the automation's dump lists.
    struct Snapshot {
        bool goToHelp = false;
        int pressedTag = -1;
    };
    Snapshot snapshot() const { return {goToHelp, pressedTag}; }

private:
    void continueShift();
    void replaceButton(int oldTag, const char* picture, int newTag);

    bool goToHelp = false;
    int pressedTag = -1;  // button under the finger when the touch began, -1 none
};
