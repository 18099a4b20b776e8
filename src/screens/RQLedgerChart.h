#pragma once
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/Ledger.h"
#include "gv/Layer.h"
#include "gv/Menu.h"
#include "gv/Sprite.h"

// The month's takings as a picture, over the opening view: one bar a day of the books' month
// window ending today, as the ledger's rows hold them (a day without a row is 0, a negative
// day goes below the axis), today's bar marked, a few amounts and dates on the axes, and the
// window's total and best day underneath. The books are read once, when the chart is made.
//
// While it is up it takes every touch (the view below, its menu included, gets none) and the
// back key. The back key or its return button closes it, leaving the view below as it was;
// its Share button reports the same host code as the opening view's, so what is shared is the
// screen with the chart on it.
class RQLedgerChart : public gv::Layer {
public:
    enum ButtonTag { kCloseTag = 1, kShareTag = 2 };
    // Before the menu of the view below, so none of its buttons sees a touch meant for the chart.
    static constexpr int kTouchPriority = gv::Menu::kHandlerPriority - 1;
    static constexpr unsigned char kShadeOpacity = 150;

    static RQLedgerChart* create() { return gv::makeAuto<RQLedgerChart>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQLedgerChart"; }
    void draw(gv::Renderer& r, const gv::Affine& world, unsigned char parentOpacity) override;

    bool onTouchBegan(gv::Touch* touch) override;
    void onTouchEnded(gv::Touch* touch) override;
    // Its return and Share buttons; nothing under the chart while it is up.
    void declareTapTargets(gv::TapTargets& targets) override;
    bool coversTapsBelow() const override { return true; }
    void keyBackClicked() override;
    void close();

    // Oldest first, ending today.
    const std::vector<Ledger::Day>& getDays() const { return days; }
    std::int64_t getTotal() const { return total; }
    // The day that took the most (the earliest of equals); none while no day took anything.
    const std::optional<Ledger::Day>& getBestDay() const { return bestDay; }
    // The amounts written along the axis, lowest first.
    const std::vector<std::int64_t>& getAxisAmounts() const { return axisAmounts; }

    // The chart's members, by their own names: what the automation's dump lists.
    struct Snapshot {
        std::vector<Ledger::Day> days;
        std::int64_t total = 0;
        std::optional<Ledger::Day> bestDay;
        std::vector<std::int64_t> axisAmounts;
        int pressedTag = -1;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"days", &Snapshot::days},
                std::pair{"total", &Snapshot::total},
                std::pair{"bestDay", &Snapshot::bestDay},
                std::pair{"axisAmounts", &Snapshot::axisAmounts},
                std::pair{"pressedTag", &Snapshot::pressedTag});
        }
    };
    Snapshot snapshot() const { return {days, total, bestDay, axisAmounts, pressedTag}; }

private:
    struct Quad {
        gv::Rect rect;
        gv::Color3B color;
    };
    void layOutPanel();
    void layOutBars();
    gv::Sprite* addButton(const char* picture, int tag);
    gv::Node* buttonAt(gv::Vec2 worldPoint) const;

    std::vector<Ledger::Day> days;
    std::int64_t total = 0;
    std::optional<Ledger::Day> bestDay;
    std::vector<std::int64_t> axisAmounts;
    std::vector<Quad> quads;  // drawn in order, over the shade, under the labels and buttons
    int pressedTag = -1;      // button under the finger when the touch began, -1 none
};
