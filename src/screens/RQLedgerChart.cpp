/*
 * Shows a month of daily takings as a bar chart over the screen below, with a button to close it
 * and one to share. init loads the days and sums them up, then layOutPanel and layOutBars turn
 * them once into coloured rectangles in quads, plus labels and buttons as children. draw only
 * replays quads, and their order is the paint order, so the panel has to be laid out before the
 * bars. A touch is remembered in pressedTag and acts on release.
 */
#include "screens/RQLedgerChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "floor/RQAdHandler.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Renderer.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/ScreenKit.h"

namespace {

using Day = Ledger::Day;
using Date = Ledger::Date;

// The game's paper-and-teal look, as on the balance sheet.
constexpr gv::Color3B kOutline = ScreenKit::kSheetOutline;
constexpr gv::Color3B kPaper = ScreenKit::kSheetPaper;
constexpr gv::Color3B kTeal = ScreenKit::kSheetTeal;
constexpr gv::Color3B kInk = ScreenKit::kSheetInk;
constexpr gv::Color3B kGrid{0xdc, 0xe1, 0xe6};
constexpr gv::Color3B kTakings = ScreenKit::kSheetTeal;
constexpr gv::Color3B kLoss{0xe8, 0x47, 0x3a};
constexpr gv::Color3B kTodayTakings{0xf5, 0x9a, 0x2e};
constexpr gv::Color3B kTodayLoss{0xb5, 0x31, 0x27};
constexpr gv::Color3B kTodayBand{0xff, 0xef, 0xb8};
constexpr gv::Color3B kTodayText{0xb5, 0x31, 0x27};

// Design space, whole units, so every edge falls on a pixel at 1x, 2x and 3x.
constexpr gv::Rect kPanel{10, 10, 780, 460};
constexpr float kBorder = 3;
constexpr float kHeaderHeight = 45;
constexpr float kHeaderLine = 2;
constexpr gv::Rect kPlot{100, 136, 668, 262};
constexpr float kBarGap = 6;       // between two bars
constexpr float kShortestBar = 2;  // a day that took anything shows, however small
constexpr float kAmountRight = 92; // right edge of the axis amounts
constexpr float kDateTop = 128;    // top of the date labels
constexpr float kDateTick = 5;
constexpr float kSummaryLeft = 130;
constexpr float kTotalY = 64, kBestY = 36;

constexpr float kTitleSize = 24;
constexpr float kAxisTextSize = 15;
constexpr float kSummarySize = 20;
constexpr const char* kFont = "Arial";

constexpr int kAxisIntervals = 4;              // about this many steps between amounts
constexpr double kEmptyAxisTop = 100;          // the scale of a month that took nothing
constexpr std::int64_t kPlainAmounts = 100000; // up to here amounts are written out whole
constexpr int kDateEvery = 7;                  // days between two dates on the axis, back from today

// A sum can only overflow when both numbers have the same sign, so the sign of b alone tells which
// limit to return.
std::int64_t addClamped(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// The result of std::llround is unspecified outside the int64 range, so the value is clamped
// first.
std::int64_t toAmount(double v) {
    constexpr double kLimit = 9.2e18;  // inside the int64 range
    return std::llround(std::clamp(v, -kLimit, kLimit));
}

// A scale of round steps (1, 2 or 5 times a power of ten) from the lowest to the highest
// figure, 0 always on it.
struct Axis {
    double bottom, top, step;
};

// Picks the smallest round step that needs no more than about kAxisIntervals steps, then widens
// both ends to multiples of it. For -30 and 420 the raw step is 450 / 4 = 112.5 and the magnitude
// 100; 100 is too small, so the step is 200 and the axis runs from -200 to 600.
Axis axisFor(double lowest, double highest) {
    const double low = std::min(0.0, lowest);
    double high = std::max(0.0, highest);
    // With no spread the logarithm below would be taken of 0, and the bars' scaling would divide
    // by 0.
    if (high - low <= 0) high = kEmptyAxisTop;
    const double raw = (high - low) / kAxisIntervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Stands when even five times the magnitude is too small: a raw step of 70 has magnitude 10,
    // and 50 does not reach it, so the step becomes 100.
    double step = 10 * magnitude;
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= raw) {
            step = factor * magnitude;
            break;
        }
    // Amounts are whole numbers, and a smaller step would repeat labels. A highest figure of 2
    // would otherwise get a step of 0.5.
    step = std::max(step, 1.0);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// "250", or with a unit once the figures grow long: "150k", "3M".
std::string amountText(std::int64_t amount, const Axis& axis) {
    // The unit follows the step and not the single amount, so all labels of an axis share it and
    // no step is rounded away. With a top of 600000 and a step of 200000, the first thousand fits
    // into the step but a million does not, giving \"200k\". Zero is written without a unit.
    static constexpr const char* kUnits[] = {"", "k", "M", "G", "T", "P", "E"};
    const double extent = std::max(std::fabs(axis.top), std::fabs(axis.bottom));
    int unit = 0;
    double scale = 1;
    if (extent >= kPlainAmounts)
        while (unit + 1 < static_cast<int>(std::size(kUnits)) && scale * 1000 <= axis.step) {
            scale *= 1000;
            ++unit;
        }
    if (unit == 0 || amount == 0) return std::to_string(amount);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%s", static_cast<double>(amount) / scale, kUnits[unit]);
    return text;
}

void addLabel(gv::Node* parent, const std::string& text, float size, gv::Color3B color, gv::Vec2 at, gv::Vec2 anchor) {
    gv::Label* label = gv::Label::create(text, kFont, size);
    if (!label) return;
    label->setColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
}

}  // namespace

bool RQLedgerChart::init() {
    if (!gv::Layer::init()) return false;
    days = Ledger::current().monthEndingOn(Ledger::today());
    // A day must beat the best so far, so of two equal days the earlier one in the list stays.
    // Days without a gain do not count, and bestDay remains empty if there are no others.
    for (const Day& d : days) {
        total = addClamped(total, d.money);
        if (d.money > 0 && (!bestDay || d.money > bestDay->money)) bestDay = d;
    }
    // Needs total and bestDay from the loop above.
    layOutPanel();
    layOutBars();
    setKeypadEnabled(true);
    return true;
}

void RQLedgerChart::onEnter() {
    gv::Layer::onEnter();
    registerTargetedTouch(kTouchPriority, true);
}

void RQLedgerChart::layOutPanel() {
    // The frame is the full panel in the outline colour, with the paper laid over it 3 units in
    // from each side.
    quads.push_back({kPanel, kOutline});
    quads.push_back({{kPanel.minX() + kBorder, kPanel.minY() + kBorder, kPanel.size.width - 2 * kBorder,
                      kPanel.size.height - 2 * kBorder},
                     kPaper});
    const float headerBottom = kPanel.maxY() - kBorder - kHeaderHeight;
    quads.push_back({{kPanel.minX() + kBorder, headerBottom, kPanel.size.width - 2 * kBorder, kHeaderHeight}, kTeal});
    quads.push_back({{kPanel.minX() + kBorder, headerBottom - kHeaderLine, kPanel.size.width - 2 * kBorder, kHeaderLine},
                     kOutline});

    // The month must hold at least one day, since its ends are read unchecked.
    const Date& first = days.front().date;
    const Date& last = days.back().date;
    // The year is written out only when the range crosses into another one.
    const bool years = first.year != last.year;
    addLabel(this, "Takings, " + ScreenKit::dayText(first, years) + " to " + ScreenKit::dayText(last, years), kTitleSize, gv::kWhite,
             {kPanel.midX(), headerBottom + kHeaderHeight / 2}, {0.5f, 0.5f});

    addLabel(this, "Month's takings: " + std::to_string(total), kSummarySize, kInk, {kSummaryLeft, kTotalY},
             {0, 0.5f});
    addLabel(this,
             bestDay ? "Best day: " + ScreenKit::dayText(bestDay->date, false) + ", " + std::to_string(bestDay->money)
                     : std::string("Best day: none yet"),
             kSummarySize, kInk, {kSummaryLeft, kBestY}, {0, 0.5f});

    // The return button where every screen has it, Share where the opening view has it.
    if (gv::Sprite* back = addButton("RQBack.png", kCloseTag)) {
        const gv::Size size = back->getContentSize();
        back->setPosition(size.width / 2 + ScreenKit::kReturnMargin, size.height / 2 + ScreenKit::kReturnMargin);
    }
    if (gv::Sprite* share = addButton("RQOpeningViewMenuShare.png", kShareTag)) {
        const gv::Size size = share->getContentSize();
        const float W = gv::Director::instance().getWinSize().width;
        share->setPosition(W - size.width / 2 - ScreenKit::kShareMargin,
                           size.height / 2 + ScreenKit::kShareMargin);
    }
}

// Adds the button under its tag, by which buttonAt finds it again, and leaves placing it to the
// caller. Returns null if the picture cannot be loaded.
gv::Sprite* RQLedgerChart::addButton(const char* picture, int tag) {
    gv::Sprite* button = gv::Sprite::create(picture);
    if (button) addChild(button, 0, tag);
    return button;
}

void RQLedgerChart::layOutBars() {
    double lowest = 0, highest = 0;
    for (const Day& d : days) {
        lowest = std::min(lowest, static_cast<double>(d.money));
        highest = std::max(highest, static_cast<double>(d.money));
    }
    const Axis axis = axisFor(lowest, highest);
    // Maps the axis onto the plot's height, rounded to whole units to keep edges sharp. On an axis
    // from -200 to 600, zero lies a quarter of the way up: 262 / 4 = 65.5, rounded to 66, so y is
    // 136 + 66 = 202.
    auto yOf = [&](double amount) {
        return kPlot.minY() + std::round(static_cast<float>((amount - axis.bottom) / (axis.top - axis.bottom)) *
                                         kPlot.size.height);
    };

    const int n = static_cast<int>(days.size());
    // Slots are whole units wide, and what is left over is split between the sides. For 30 days,
    // 668 / 30 gives slots of 22; they fill 660, and the first starts 4 units inside the plot.
    const float slot = std::floor(kPlot.size.width / static_cast<float>(n));
    const float left = kPlot.minX() + std::floor((kPlot.size.width - slot * static_cast<float>(n)) / 2);
    // The last day is taken as today. Its band goes in before the grid and the bars so that it
    // lies behind them.
    quads.push_back({{left + slot * static_cast<float>(n - 1), kPlot.minY(), slot, kPlot.size.height}, kTodayBand});

    // Half a step of slack keeps the top amount on the axis even if rounding puts it a little
    // above axis.top. Multiplying by k avoids the error that repeated adding would build up.
    for (int k = 0; axis.bottom + k * axis.step <= axis.top + axis.step / 2; ++k) {
        const double v = axis.bottom + k * axis.step;
        const std::int64_t amount = toAmount(v);
        axisAmounts.push_back(amount);
        const float y = yOf(v);
        // Zero gets no grid line, as the heavier one after the bars marks it.
        if (amount != 0) quads.push_back({{kPlot.minX(), y, kPlot.size.width, 1}, kGrid});
        addLabel(this, amountText(amount, axis), kAxisTextSize, kInk, {kAmountRight, y}, {1, 0.5f});
    }

    const float zero = yOf(0);
    for (int i = 0; i < n; ++i) {
        const std::int64_t money = days[static_cast<std::size_t>(i)].money;
        // Skipped here, or the minimum height below would give an empty day a bar.
        if (money == 0) continue;
        const bool today = i == n - 1;
        const float top = yOf(static_cast<double>(money));
        const float height = std::max(std::fabs(top - zero), kShortestBar);
        // A gain stands on the zero line and a loss hangs from it. On the axis from -200 to 600, a
        // loss of 30 has its end at y 192 and zero at 202, so the bar starts at 192 and is 10
        // high.
        const float bottom = money > 0 ? zero : zero - height;
        const gv::Color3B color = money > 0 ? (today ? kTodayTakings : kTakings) : (today ? kTodayLoss : kLoss);
        quads.push_back({{left + slot * static_cast<float>(i) + kBarGap / 2, bottom, slot - kBarGap, height}, color});
    }
    // Added after the bars, so the zero line is drawn over their ends.
    quads.push_back({{kPlot.minX(), zero - 1, kPlot.size.width, 2}, kOutline});
    quads.push_back({{kPlot.minX() - 2, kPlot.minY(), 2, kPlot.size.height}, kOutline});

    // Today and every week back from it.
    for (int i = n - 1; i >= 0; i -= kDateEvery) {
        const bool today = i == n - 1;
        const float centre = left + slot * static_cast<float>(i) + std::floor(slot / 2);
        quads.push_back({{centre, kPlot.minY() - kDateTick, 1, kDateTick}, kOutline});
        addLabel(this, today ? std::string("Today") : ScreenKit::dayText(days[static_cast<std::size_t>(i)].date, false),
                 kAxisTextSize, today ? kTodayText : kInk, {centre, kDateTop - kDateTick}, {0.5f, 1});
    }
}

void RQLedgerChart::draw(gv::Renderer& r, const gv::Affine& world, unsigned char parentOpacity) {
    const gv::Size& size = getContentSize();
    const auto opacity = static_cast<unsigned char>(parentOpacity * getOpacity() / 255);
    // The shade over the whole layer is painted first, and its strength is scaled by the layer's
    // opacity, so it fades together with the chart.
    r.fillRect({0, 0, size.width, size.height}, world, gv::kBlack,
               static_cast<unsigned char>(opacity * kShadeOpacity / 255));
    for (const Quad& q : quads) r.fillRect(q.rect, world, q.color, opacity);
}

gv::Node* RQLedgerChart::buttonAt(gv::Vec2 worldPoint) const {
    // The buttons' boxes are in this layer's coordinates, so the point is converted before it is
    // compared.
    const gv::Vec2 p = convertToNodeSpace(worldPoint);
    for (int tag : {int(kCloseTag), int(kShareTag)})
        if (gv::Node* button = getChildByTag(tag); button && button->boundingBox().containsPoint(p)) return button;
    return nullptr;
}

void RQLedgerChart::declareTapTargets(gv::TapTargets& targets) {
    for (int tag : {int(kCloseTag), int(kShareTag)})
        if (gv::Node* button = getChildByTag(tag)) targets.add(button, button->boundingBox());
}

bool RQLedgerChart::onTouchBegan(gv::Touch* touch) {
    const gv::Node* button = buttonAt(touch->getLocation());
    // -1 stands for a press that began on no button.
    pressedTag = button ? button->getTag() : -1;
    return true;  // nothing under the chart is touched while it is up
}

void RQLedgerChart::onTouchEnded(gv::Touch* touch) {
    // Copied and cleared first, so every release ends the press, whether or not it leads to
    // anything.
    const int tag = pressedTag;
    pressedTag = -1;
    // A press counts only when it ends on the button it began on.
    const gv::Node* button = buttonAt(touch->getLocation());
    if (tag == -1 || !button || button->getTag() != tag) return;
    // Sharing leaves the chart open; only this branch takes it down.
    if (tag == kCloseTag) close();
    else RQAdHandler::callAndroidFunction(ScreenKit::kShareStatus);
}

void RQLedgerChart::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    close();
}

// Taking the layer off its parent may free it, so callers must not use its members afterwards.
void RQLedgerChart::close() { removeFromParent(); }
