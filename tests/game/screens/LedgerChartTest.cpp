// The chart of the month's takings over the opening view: its days against the books, where a
// tap opens it, and what it does with the back key, its buttons and every other touch.
#include <algorithm>

#include "ScreensFixture.h"
#include "gv/Label.h"
#include "screens/RQLedgerChart.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"

namespace {

using screenstest::ScreenTest;
using Date = Ledger::Date;

struct Played {
    Date date;
    int money;  // booked that day; below 0 a waste charge
};

struct ChartCase {
    const char* name;
    std::vector<Played> played;  // the first is the opening day
    Played today;
    Date first;  // the window's first day
    int days;
};

class LedgerChartDays : public ScreenTest, public ::testing::WithParamInterface<ChartCase> {};

TEST_P(LedgerChartDays, OneBarADayAsTheBooksHoldIt) {
    const ChartCase& c = GetParam();
    openStore(c.played.front().date.year, c.played.front().date.month, c.played.front().date.day);
    if (c.played.front().money) ledger.book(c.played.front().money);
    for (std::size_t i = 1; i < c.played.size(); ++i)
        playOn(c.played[i].date.year, c.played[i].date.month, c.played[i].date.day, c.played[i].money);
    playOn(c.today.date.year, c.today.date.month, c.today.date.day, c.today.money);

    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    ASSERT_NE(view, nullptr);
    env.tap(200, 300);
    const RQLedgerChart* chart = view->getLedgerChart();
    ASSERT_NE(chart, nullptr);

    const std::vector<Ledger::Day>& days = chart->getDays();
    ASSERT_EQ(static_cast<int>(days.size()), c.days);
    EXPECT_EQ(days.front().date, c.first);
    EXPECT_EQ(days.back().date, c.today.date);
    std::vector<Played> all = c.played;
    all.push_back(c.today);
    std::int64_t total = 0, best = 0, lowest = 0, highest = 0;
    for (const Ledger::Day& d : days) {
        SCOPED_TRACE(testing::Message() << d.date.year << "-" << d.date.month << "-" << d.date.day);
        const auto p = std::find_if(all.begin(), all.end(), [&](const Played& x) { return x.date == d.date; });
        EXPECT_EQ(d.money, p == all.end() ? 0 : p->money);
        total += d.money;
        best = std::max(best, d.money);
        lowest = std::min(lowest, d.money);
        highest = std::max(highest, d.money);
    }

    EXPECT_EQ(chart->getTotal(), total);
    ASSERT_EQ(chart->getBestDay().has_value(), best > 0);
    if (best > 0) {
        EXPECT_EQ(chart->getBestDay()->money, best);
    }
    const std::vector<std::string> labels = labelTexts(chart);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Month's takings: " + std::to_string(total)), labels.end());
    // The scale holds every bar, with 0 on it.
    const std::vector<std::int64_t>& axis = chart->getAxisAmounts();
    ASSERT_FALSE(axis.empty());
    EXPECT_LE(axis.front(), lowest);
    EXPECT_GE(axis.back(), highest);
    EXPECT_NE(std::find(axis.begin(), axis.end(), 0), axis.end());
}

INSTANTIATE_TEST_SUITE_P(
    Books, LedgerChartDays,
    ::testing::Values(
        // Days the game was not opened read 0; a day of waste charges and no sales is below 0.
        ChartCase{"OneMonthWithMissingAndNegativeDays",
                  {{{2026, 3, 2}, 120}, {{2026, 3, 5}, -30}, {{2026, 3, 9}, 200}},
                  {{2026, 3, 20}, 15},
                  {2026, 2, 21},
                  28},
        // 10 April fell out of the window.
        ChartCase{"AcrossTheMonthsEnd",
                  {{{2026, 4, 10}, 50}, {{2026, 4, 15}, 80}, {{2026, 4, 30}, -12}, {{2026, 5, 1}, 40}},
                  {{2026, 5, 15}, 7},
                  {2026, 4, 15},
                  31},
        ChartCase{"AcrossTheYearsEnd",
                  {{{2025, 12, 1}, 90}, {{2025, 12, 3}, 33}, {{2025, 12, 25}, -8}, {{2026, 1, 1}, 60}},
                  {{2026, 1, 2}, 0},
                  {2025, 12, 3},
                  31},
        // The roll on 1 March drops only 30 January: the row of the 31st stays in the books,
        // outside the window. Nothing taken yet: no best day.
        ChartCase{"LeapFebruaryWithAnOldRowLeftBehind",
                  {{{2024, 1, 30}, 5}, {{2024, 1, 31}, 7}, {{2024, 2, 29}, -4}},
                  {{2024, 3, 1}, 0},
                  {2024, 2, 1},
                  30},
        ChartCase{"OnlyLosses", {{{2026, 3, 8}, -6}}, {{2026, 3, 10}, -2}, {2026, 2, 11}, 28}),
    [](const auto& info) { return std::string(info.param.name); });

using LedgerChartTest = ScreenTest;

TEST_F(LedgerChartTest, ATapOnTheSheetButItsCloseSquareOpensIt) {
    openStore(2026, 3, 10);
    struct Case {
        gv::Vec2 at;
        bool opens;
    };
    const Case cases[] = {
        {{200, 300}, true},  {{31, 51}, true},     {{549, 429}, true},  {{434, 380}, true},
        {{475, 380}, false},  // the close square: the sheet goes instead
        {{20, 240}, false},  {{300, 460}, false}, {{565, 240}, false}, {{700, 450}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        auto* view = show<RQOpeningView>(RQOpeningView::scene());
        ASSERT_NE(view, nullptr);
        env.tap(c.at.x, c.at.y);
        env.frames(1);
        EXPECT_EQ(view->getLedgerChart() != nullptr, c.opens);
        EXPECT_EQ(sceneClass(), "RQOpeningView");
    }
    // Once the sheet is closed there is nothing to tap.
    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    env.tap(475, 380);
    env.tap(200, 300);
    EXPECT_EQ(view->getLedgerChart(), nullptr);
}

TEST_F(LedgerChartTest, WhileOpenItTakesEveryTouchAndTheBackKeyClosesIt) {
    openStore(2026, 3, 10);
    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    ASSERT_NE(view, nullptr);
    env.tap(200, 300);
    ASSERT_NE(view->getLedgerChart(), nullptr);
    hostCodes();
    // The start, settings and rank buttons, and the close square, all under the chart.
    for (const gv::Vec2 at : {gv::Vec2{690, 360}, gv::Vec2{690, 280}, gv::Vec2{690, 120}, gv::Vec2{475, 380}})
        env.tap(at.x, at.y);
    env.frames(2);
    EXPECT_EQ(sceneClass(), "RQOpeningView");
    EXPECT_NE(view->getSheetLayer(), nullptr);
    EXPECT_NE(view->getLedgerChart(), nullptr);

    gv::Log::instance().take();
    gv::Director::instance().backKey();
    EXPECT_EQ(view->getLedgerChart(), nullptr);
    EXPECT_EQ(hostCodes(), std::vector<int>{}) << "the view's own back key is not pressed";
    EXPECT_EQ(gv::Log::instance().take(), std::vector<std::string>{"Android- KeyBackClicked!"});
    // The view has its back key again, and its taps.
    gv::Director::instance().backKey();
    EXPECT_EQ(hostCodes(), std::vector<int>{0});
    env.tap(475, 380);
    EXPECT_EQ(view->getSheetLayer(), nullptr);
}

TEST_F(LedgerChartTest, ShareSharesTheChartAndTheReturnButtonClosesIt) {
    openStore(2026, 3, 10);
    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    ASSERT_NE(view, nullptr);
    env.tap(200, 300);
    RQLedgerChart* chart = view->getLedgerChart();
    ASSERT_NE(chart, nullptr);
    auto centreOf = [&](int tag) {
        const gv::Node* button = chart->getChildByTag(tag);
        EXPECT_NE(button, nullptr) << tag;
        return button ? chart->convertToWorldSpace(button->getPosition()) : gv::Vec2{};
    };
    hostCodes();
    const gv::Vec2 share = centreOf(RQLedgerChart::kShareTag);
    env.tap(share.x, share.y);
    EXPECT_EQ(hostCodes(), std::vector<int>{ScreenKit::kShareStatus});
    EXPECT_EQ(view->getLedgerChart(), chart) << "what is shared is the chart";

    // A press that slides off its button does nothing.
    const gv::Vec2 back = centreOf(RQLedgerChart::kCloseTag);
    gv::Director::instance().touchBegan(0, back);
    gv::Director::instance().touchEnded(0, {back.x + 300, back.y + 200});
    gv::Director::instance().touchBegan(0, share);
    gv::Director::instance().touchEnded(0, back);
    EXPECT_EQ(view->getLedgerChart(), chart);
    EXPECT_EQ(hostCodes(), std::vector<int>{});

    env.tap(back.x, back.y);
    EXPECT_EQ(view->getLedgerChart(), nullptr);
    EXPECT_EQ(hostCodes(), std::vector<int>{});
    env.frames(1);
    EXPECT_EQ(sceneClass(), "RQOpeningView");
}

}  // namespace
