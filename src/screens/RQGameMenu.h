#pragma once
#include <tuple>
#include <utility>

#include "gv/Layer.h"

class RQGameViewLayer;

// The pause menu over a paused shift: continue, replay, home, help and the two audio
// switches, plain sprites found by their tags. It is made for a floor, which adds it, pauses
// itself and hands its back key over to the menu; continue (button or back key) gives both
// back. Help lays the tutorial over the menu, by the run's ScreenHost.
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

    // The floor outlives its menu, which lies on it.
    static RQGameMenu* create(RQGameViewLayer& floor) { return gv::makeAuto<RQGameMenu>(floor); }
    bool init(RQGameViewLayer& floor);
    void onEnter() override;
    const char* className() const override { return "RQGameMenu"; }

    bool onTouchBegan(gv::Touch* touch) override;
    // Its buttons (none while the tutorial is over it); nothing of the floor below.
    void declareTapTargets(gv::TapTargets& targets) override;
    bool coversTapsBelow() const override { return true; }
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
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"goToHelp", &Snapshot::goToHelp},
                std::pair{"pressedTag", &Snapshot::pressedTag});
        }
    };
    Snapshot snapshot() const { return {goToHelp, pressedTag}; }

private:
    void continueShift();
    void replaceButton(int oldTag, const char* picture, int newTag);

    RQGameViewLayer* floor = nullptr;
    bool goToHelp = false;
    int pressedTag = -1;  // button under the finger when the touch began, -1 none
};
