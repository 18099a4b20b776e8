#pragma once
#include <optional>
#include <tuple>
#include <utility>

#include "gv/Layer.h"

namespace gv {
class ProgressTimer;
class Sprite;
}  // namespace gv

// One batch of fries, from the fries container into a pan until the station boxes it. A
// full-window layer at the origin whose children are the batch's own sprites (so positions
// are the station's). It fries on its own 1 s schedule, sizzles every 5 s and never burns;
// it takes no touches and never decides where it goes.
class RQChips : public gv::Layer {
public:
    static constexpr float kFryStep = 1.0f;            // seconds per frying step
    static constexpr double kStepPercent = 6.666666666666667;  // bar growth per step
    static constexpr float kSoundInterval = 5.0f;      // the frying sound repeats this often
    static constexpr float kSwingSeconds = 0.1f;       // each half of the drop into the pan
    static constexpr float kSwingHeight = 20;          // swings in from this far above the pan
    static constexpr float kLiftSeconds = 0.1f;        // lifted out of the oil when done
    static constexpr float kLiftHeight = 20;
    static constexpr int kTouchPriority = -1;
    // The clear cues' mark, from the picture's upper right corner, over the frying bar.
    static constexpr gv::Vec2 kCueOffset{-12, -8};
    static constexpr int kCueZ = 1;

    static RQChips* create();

    ~RQChips() override;
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQChips"; }

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchMoved(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;

    // Raw fries at `point` (the fries container).
    void initPortrait(gv::Vec2 point);
    // Swings in above `point` (a pan), drops into it and starts frying 0.2 s after the call.
    void goToPan(gv::Vec2 point);
    void goToPanHasDown();
    void chipsUpdate(float dt);   // one frying step
    void effectUpdate(float dt);  // repeats the frying sound

    bool getChipsHasCooked() const { return chipsHasCooked; }
    gv::Vec2 getPortraitPos() const;

    // --- read access (tests, tutorial, dump) ----------------------------------------------
    gv::Sprite* getPortrait() const { return portrait; }
    gv::ProgressTimer* getFryBar() const { return fryBar; }  // present only while frying
    unsigned getFryingEffectId() const { return fryingEffectId; }

    // The batch's members as they stand, by their own names (the bar's percentage only while
    // it fries): what the automation's dump lists.
    struct Snapshot {
        bool chipsHasCooked = false;
        unsigned fryingEffectId = 0;
        std::optional<float> fryBar;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"chipsHasCooked", &Snapshot::chipsHasCooked},
                std::pair{"fryingEffectId", &Snapshot::fryingEffectId},
                std::pair{"fryBar", &Snapshot::fryBar});
        }
    };
    Snapshot snapshot() const;

private:
    void showDonenessCue();

    gv::Sprite* portrait = nullptr;
    gv::ProgressTimer* fryBar = nullptr;
    bool chipsHasCooked = false;
    unsigned fryingEffectId = 0;
    float fryPercent = 0;  // frying progress kept when the bar picture could not be made
};
