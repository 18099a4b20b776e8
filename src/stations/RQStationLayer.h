#pragma once
#include <tuple>
#include <utility>
#include <vector>

#include "gv/Layer.h"
#include "stations/Counter.h"
#include "stations/DishFamily.h"

namespace gv {
class Sprite;
}

// What the three kitchen stations (grill, fries, drink and dessert) have in common: one
// selection at a time, shown by one marker; a back tag that tells a shift's station from the
// tutorial's display-only one; and being in view or not. A station out of view keeps cooking
// and ignores taps. Each station takes single touches on touch began only; what it sends or
// throws away goes to the counter it was handed.
class RQStationLayer : public gv::Layer {
public:
    static constexpr int kNothing = 0;       // selection code: nothing selected
    static constexpr int kLiveBackTag = 1;   // a shift's station
    static constexpr int kDisplayBackTag = 2;  // the tutorial's: shows, takes no taps
    static constexpr int kTouchPriority = -1;

    void onEnter() override;
    void onTouchMoved(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;

    // What the counter's calls reach outlives the station (the floor that owns both).
    void setCounter(Counter to) { counter = std::move(to); }
    void setBackTag(int tag) { backTag = tag; }
    int getBackTag() const { return backTag; }
    bool getIsRunInBackground() const { return isRunInBackground; }
    virtual void setIsRunInBackground(bool b) { isRunInBackground = b; }
    void getFocus();     // selects the station's starting item when nothing is selected
    void removeFocus();  // clears the selection and its marker
    int getHighLightType() const { return highLightType; }
    // What the keys and a pad reach while the station takes taps: the things its taps answer
    // to, its starting item first, which `shortcutKey` (a letter) puts the focus on.
    void declareTapTargets(gv::TapTargets& targets) override;
    virtual const char* shortcutKey() const = 0;
    gv::Sprite* getHighLightSprite() const { return highLightSprite; }
    // Puts the marker of a selection code on the station; nothing for a code without one.
    virtual void showHighLight(int code) = 0;
    void removeHighLight();
    void tooltipRemoveFromParent(gv::Node* node);

    // The members every station has, by their own names; each station's snapshot adds its own.
    struct Snapshot {
        int backTag = 0;
        bool isRunInBackground = false;
        int highLightType = kNothing;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"backTag", &Snapshot::backTag},
                std::pair{"isRunInBackground", &Snapshot::isRunInBackground},
                std::pair{"highLightType", &Snapshot::highLightType});
        }
    };
    Snapshot snapshot() const { return {backTag, isRunInBackground, highLightType}; }

protected:
    // focusCode: what getFocus selects.
    explicit RQStationLayer(int focusCode) : focusCode(focusCode) {}

    // A shift's station in view; any other ignores taps.
    bool takesTaps() const { return backTag == kLiveBackTag && !isRunInBackground; }
    void select(int code);  // replaces the selection and its marker
    void toggle(int code);  // selects the code, or nothing when it is already selected
    void playEffect(const char* file) const;
    // Tells the station's counter.
    void dishHasDown(DishFamily family) const;
    void chargeWaste(const std::vector<int>& wasteIndexes) const;
    // The things a tap reaches, in the order the station's touch tests them, its starting item
    // first.
    virtual void declareItems(gv::TapTargets& targets) = 0;

    int backTag = kLiveBackTag;
    bool isRunInBackground = true;
    int highLightType = kNothing;
    gv::Sprite* highLightSprite = nullptr;

private:
    const int focusCode;
    Counter counter;
};
