#pragma once
#include <string>
#include <tuple>
#include <utility>

#include "gv/Layer.h"
#include "stations/ClearCues.h"

namespace gv {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace gv

// One beef patty, from the steak container until it is served or thrown away. A full-window
// layer at the origin whose children are the steak's own sprites: the picture, the cooking bar
// and the "OVER" sign. It cooks one side at a time on its own 1 s schedule, sizzles every 4 s
// and is turned over by a swipe. The station decides where it goes; the steak only cooks.
class RQSteak : public gv::Layer {
public:
    // Doneness, the answer of toastDegree().
    static constexpr int kNotDone = 0;
    static constexpr int kDone = 1;
    static constexpr int kBurnt = 2;

    static constexpr float kDoneSeconds = 8;    // a side is cooked from here
    static constexpr float kBurntSeconds = 16;  // a side is burnt from here
    static constexpr float kCookStep = 1.0f;    // seconds per cooking step
    static constexpr float kSizzleInterval = 4.0f;
    static constexpr float kBarStep = 12.5f;    // percent a bar loses per second
    static constexpr float kBarOffsetY = -40;   // the cooking bar sits under the picture
    static constexpr float kTurnDistance = 5;   // a drag must go further than this to turn
    static constexpr float kToStoveSeconds = 0.1f;
    static constexpr float kToSaucerSeconds = 0.2f;
    static constexpr float kFlipSeconds = 2.0f;
    static constexpr float kOverFontSize = 20;
    static constexpr int kTouchPriority = -1;
    // The clear cues' mark sits on the patty's upper right, above the "OVER" sign (from the
    // picture's upper right corner).
    static constexpr gv::Vec2 kCueOffset{-10, -8};

    static RQSteak* create();

    ~RQSteak() override;
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQSteak"; }

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchMoved(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;

    // --- placing (the station calls these) ----------------------------------------------
    // Creates the picture "RQSteak1.png" at the steak container's point.
    void initPortrait(gv::Vec2 point);
    // Slides to a grill place in 0.1 s, then starts cooking.
    void goToStove(gv::Vec2 point);
    void goToStoveHasDown();
    // Slides onto a saucer in 0.2 s; the steak takes no more touches from now on.
    void goToHamburgContainer(gv::Vec2 point);
    void onActionDown();
    void removeBurnedSign();

    // --- questions and commands of the station --------------------------------------------
    bool getIsTurnOverNow() const { return isTurnOverNow; }
    // A swipe turns it over now: lying still on the grill, its first side done and not burnt.
    bool canTurnOver() const {
        return isActionDown && !isTurnOverNow && !isSecondSide && firstSideTime >= kDoneSeconds &&
               firstSideTime < kBurntSeconds;
    }
    bool getIsActionDown() const { return isActionDown; }
    gv::Sprite* getPortrait() const { return portrait; }
    bool getIsRunInBackground() const { return isRunInBackground; }
    void setIsRunInBackground(bool b) { isRunInBackground = b; }
    // Off the heat: sign, sizzle, schedule and bar go; the times stay. Ignored while moving
    // or flipping.
    void stopToast();
    int toastDegree() const;

    // --- engine callbacks -------------------------------------------------------------------
    void steakUpdate(float dt);
    void effectUpdate(float dt);
    void turnOver();
    void onTurnOverDown();

    // --- read access (tests, tutorial, dump) -----------------------------------------------
    float getFirstSideTime() const { return firstSideTime; }
    float getSecondSideTime() const { return secondSideTime; }
    bool getIsSecondSide() const { return isSecondSide; }
    bool getIsTouched() const { return isTouched; }
    gv::Label* getBurnedSign() const { return burnedSign; }
    gv::Sprite* getProgressBk() const { return progressBk; }
    gv::ProgressTimer* getRipeBar() const { return ripeBar; }
    gv::ProgressTimer* getBurnBar() const { return burnBar; }
    unsigned getSizzleEffectId() const { return sizzleEffectId; }
    // File name of the picture shown now, empty before initPortrait.
    std::string getPictureName() const;

    // The steak's members as they stand, by their own names: what the automation's dump lists
    // and the bot plays from.
    struct Snapshot {
        float firstSideTime = 0;
        float secondSideTime = 0;
        bool isSecondSide = false;
        bool isTurnOverNow = false;
        bool isActionDown = false;
        bool isRunInBackground = false;
        int toastDegree = kNotDone;
        std::string picture;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"firstSideTime", &Snapshot::firstSideTime},
                std::pair{"secondSideTime", &Snapshot::secondSideTime},
                std::pair{"isSecondSide", &Snapshot::isSecondSide},
                std::pair{"isTurnOverNow", &Snapshot::isTurnOverNow},
                std::pair{"isActionDown", &Snapshot::isActionDown},
                std::pair{"isRunInBackground", &Snapshot::isRunInBackground},
                std::pair{"toastDegree", &Snapshot::toastDegree},
                std::pair{"picture", &Snapshot::picture});
        }
    };
    Snapshot snapshot() const;

private:
    void showPicture(const char* file);
    void createCookingBar();
    void startSizzle();
    void stopSizzle();
    void handleDrag(gv::Touch* touch);
    float currentSideTime() const { return isSecondSide ? secondSideTime : firstSideTime; }
    // Burnt once either side is; else as the side on the heat is: the moment to turn it or to
    // serve it.
    ClearCues::Doneness cueDoneness() const;
    void showDonenessCue();

    gv::Sprite* portrait = nullptr;
    gv::Label* burnedSign = nullptr;
    unsigned sizzleEffectId = 0;
    bool isTurnOverNow = false;
    bool isRunInBackground = false;
    gv::Vec2 touchStartPoint;
    bool isTouched = false;
    gv::Sprite* progressBk = nullptr;
    gv::ProgressTimer* ripeBar = nullptr;
    gv::ProgressTimer* burnBar = nullptr;
    float firstSideTime = 0;
    float secondSideTime = 0;
    bool isSecondSide = false;
    bool isActionDown = true;
    bool touchOff = false;  // on a saucer: no more swipes
};
