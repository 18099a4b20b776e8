// The opening view's balance sheet: the five figures from the daily ledger with the daily
// charge, the roll of the ledger on a new day, the window rules and the close square.
#include <cstdlib>
#include <ctime>


#include "ScreensFixture.h"
#include "screens/RQOpeningView.h"

namespace {

using screenstest::ScreenTest;

struct Day {
    int year, month, day, money;
};
struct Figures {
    int today, yesterday, week, month, cash;
    bool operator==(const Figures&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << "{" << f.today << ", " << f.yesterday << ", " << f.week << ", " << f.month << ", " << f.cash << "}";
}

struct SheetCase {
    const char* name;
    std::vector<Day> played;  // in the order the days were played (the clock may go back); the first opens the store
    Day today;                // money: booked today before the view is built
    Figures expected;
};
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

// The amount grows with the day number: with moneyPerDay 10, day 4 books 40 and day 10 books 100,
// so a window that starts or ends a day off gives another sum. Both ends are included; firstDay
// above lastDay gives an empty list, which the test below cannot take, as it reads the first entry
// unchecked.
std::vector<Day> everyDay(int year, int month, int firstDay, int lastDay, int moneyPerDay) {
    std::vector<Day> days;
    for (int d = firstDay; d <= lastDay; ++d) days.push_back({year, month, d, moneyPerDay * d});
    return days;
}

// Six days at a flat 10, four in December and two in January. Seen from 3 January all six lie in
// both windows: 60 taken less 6 · 500 charged is -2940.
std::vector<Day> acrossNewYear() {
    std::vector<Day> days;
    for (int d = 28; d <= 31; ++d) days.push_back({2025, 12, d, 10});
    for (int d = 1; d <= 2; ++d) days.push_back({2026, 1, d, 10});
    return days;
}

class BalanceSheetTest : public ScreenTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(BalanceSheetTest, Figures) {
    const SheetCase& c = GetParam();
    const Day& open = c.played.front();
    openStore(open.year, open.month, open.day);
    if (open.money) ledger.book(open.money);
    for (std::size_t i = 1; i < c.played.size(); ++i)
        playOn(c.played[i].year, c.played[i].month, c.played[i].day, c.played[i].money);
    // Moves the store on to today even when the amount is 0, so that the days before it count as
    // past and carry their charge.
    playOn(c.today.year, c.today.month, c.today.day, c.today.money);

    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    ASSERT_NE(view, nullptr);
    const Figures shown{view->getTodayMoney(), view->getYesterdayMoney(), view->getWeekMoney(),
                        view->getMonthMoney(), static_cast<int>(view->getAccumulatedCash())};
    EXPECT_EQ(shown, c.expected);

    ASSERT_NE(view->getSheetLayer(), nullptr);
    const std::vector<std::string> expectedLines = {
        "Today : " + std::to_string(c.expected.today),
        "Yesterday : " + std::to_string(c.expected.yesterday),
        "Earning for Last 7 Days : " + std::to_string(c.expected.week),
        "Earning for Last 30 Days : " + std::to_string(c.expected.month),
        "Accumulated Cash : " + std::to_string(c.expected.cash),
    };
    EXPECT_EQ(labelTexts(view->getSheetLayer()), expectedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Ledger, BalanceSheetTest,
    ::testing::Values(
        SheetCase{"OpeningDay", {{2026, 3, 10, 120}}, {2026, 3, 10, 0}, {120, 0, 0, 0, 5120}},
        SheetCase{"DayAfterOpening", {{2026, 3, 10, 800}}, {2026, 3, 11, 0}, {0, 300, 300, 300, 5300}},
        // The game was not opened on the 11th.
        SheetCase{"MissingPreviousDay", {{2026, 3, 10, 100}}, {2026, 3, 12, 0}, {0, -500, -900, -900, 4100}},
        SheetCase{"FirstOfMarchCommonYear", {{2026, 2, 27, 50}, {2026, 2, 28, 200}}, {2026, 3, 1, 0},
                  {0, -300, -750, -750, 4250}},
        SheetCase{"FirstOfMarchLeapYear", {{2024, 2, 28, 10}, {2024, 2, 29, 70}}, {2024, 3, 1, 0},
                  {0, -430, -920, -920, 4080}},
        // Day d books 10·d; the week is days 4..10, the month days 1..10, today stays out.
        SheetCase{"TenDaysInOneMonth", everyDay(2026, 3, 1, 10, 10), {2026, 3, 11, 110},
                  {110, -400, 490 - 3500, 550 - 5000, 5660 - 5000}},
        SheetCase{"AcrossNewYear", acrossNewYear(), {2026, 1, 3, 0}, {0, -490, -2940, -2940, 2060}},
        // The clock set back to a day that has its row: today's row holds the day's money,
        // wherever it stands among the rows.
        SheetCase{"ClockSetBackToADayWithItsRow", {{2026, 3, 10, 100}, {2026, 3, 12, 50}, {2026, 3, 20, 70}},
                  {2026, 3, 12, 0}, {50, -500, -900, -900, 4220}},
        // A day after today counts in no window until its day comes.
        SheetCase{"ADayAfterTodayCountsNowhere", {{2026, 3, 10, 100}, {2026, 3, 20, 70}}, {2026, 3, 12, 0},
                  {0, -500, -900, -900, 4170}},
        // Rows out of date order: the 20th is in the week of the 22nd though the row after it,
        // the 14th, is not.
        SheetCase{"RowsOutOfDateOrder", {{2026, 3, 1, 10}, {2026, 3, 20, 20}, {2026, 3, 14, 40}}, {2026, 3, 22, 0},
                  {0, -500, 20 - 3500, 70 - 10500, 5070 - 10500}},
        // Before the opening day no day has been charged yet.
        SheetCase{"ClockSetBackBeforeTheOpeningDay", {{2026, 3, 10, 100}}, {2026, 3, 5, 0}, {0, 0, 0, 0, 5100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ledger rows, all or those holding `money`, as the books read them.
int dayRows() { return static_cast<int>(Ledger::current().days().size()); }
// The comparison adds 1 for each row holding exactly this amount, so a test can follow one row by
// booking an amount no other row has.
int daysWithMoney(long long money) {
    int n = 0;
    for (const Ledger::Day& d : Ledger::current().days()) n += d.money == money;
    return n;
}

using OpeningViewTest = ScreenTest;

TEST_F(OpeningViewTest, FirstViewOnANewDayRollsTheLedgerAsLaunchDoes) {
    struct Case {
        Day oldest, today;
        int rowsAfter, countAfter;
        bool oldestKept;
    };
    // From 10 to 20 March only the opening day and today have rows; the nine days between, on
    // which nothing ran, get none.
    const Case cases[] = {
        {{2026, 3, 10, 0}, {2026, 3, 20, 0}, 2, 2, true},
        // 15 January is out of the window on 15 February: it goes, the count stays.
        {{2026, 1, 15, 0}, {2026, 2, 15, 0}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.day);
        openStore(c.oldest.year, c.oldest.month, c.oldest.day);
        ledger.book(40);
        setDay(c.today.year, c.today.month, c.today.day);  // no launch on the new day
        auto* view = show<RQOpeningView>(RQOpeningView::scene());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTodayMoney(), 0);
        EXPECT_EQ(dayRows(), c.rowsAfter);
        EXPECT_EQ(ledger.dayCount(), c.countAfter);
        EXPECT_EQ(ledger.newestDay(), (Ledger::Date{c.today.year, c.today.month, c.today.day}));
        EXPECT_EQ(ledger.todaysMoney(), 0);
        EXPECT_EQ(daysWithMoney(40), c.oldestKept ? 1 : 0);

        // A second view on the same day adds nothing.
        show<RQOpeningView>(RQOpeningView::scene());
        EXPECT_EQ(dayRows(), c.rowsAfter);
        forgetStore();
    }
}

TEST_F(OpeningViewTest, CloseSquareEdgesIncluded) {
    openStore(2026, 3, 10);
    struct Case {
        gv::Vec2 at;
        bool closes;
    };
    // The square spans x 435 to 515 and y 340 to 420. The first four points are three corners and
    // the centre; the others lie half a unit outside, one beyond each side.
    const Case cases[] = {
        {{435, 340}, true},    {{515, 420}, true},    {{475, 380}, true},    {{435, 420}, true},
        {{434.5f, 380}, false}, {{515.5f, 380}, false}, {{475, 339.5f}, false}, {{475, 420.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        auto* view = show<RQOpeningView>(RQOpeningView::scene());
        ASSERT_NE(view, nullptr);
        // This reference keeps the layer alive once the view lets go of it; without it the checks
        // of its parent and children could read a destroyed object.
        gv::RefPtr<gv::Layer> sheet(view->getSheetLayer());  // watched past its removal
        ASSERT_TRUE(sheet);
        env.tap(c.at.x, c.at.y);
        EXPECT_EQ(view->getSheetLayer() == nullptr, c.closes);
        EXPECT_EQ(sheet->getParent() == nullptr, c.closes);
        EXPECT_EQ(sheet->getChildrenCount() == 0, c.closes);
    }
    // Once closed it stays closed; the square does nothing more.
    auto* view = show<RQOpeningView>(RQOpeningView::scene());
    env.tap(515, 420);
    // Counted once the first tap has closed the sheet, so the comparison shows what the second tap
    // alone does.
    const std::size_t children = view->getChildrenCount();
    env.tap(515, 420);
    env.frames(1);
    EXPECT_EQ(view->getSheetLayer(), nullptr);
    EXPECT_EQ(view->getChildrenCount(), children);
}

TEST(OpeningViewRules, SevenDayWindow) {
    struct Case {
        int y, m, d, Y, M, D;
        bool inWeek;
    };
    const Case cases[] = {
        {2026, 3, 4, 2026, 3, 11, true},    {2026, 3, 3, 2026, 3, 11, false},
        {2026, 2, 24, 2026, 3, 3, true},    {2026, 2, 23, 2026, 3, 3, false},  // 28-day February
        {2024, 2, 25, 2024, 3, 3, true},    {2024, 2, 24, 2024, 3, 3, false},  // 29-day February
        {2025, 12, 27, 2026, 1, 3, true},   {2025, 12, 26, 2026, 1, 3, false},
        {2026, 4, 30, 2026, 5, 7, true},    {2026, 4, 29, 2026, 5, 7, false},  // 30-day April
        {2026, 1, 31, 2026, 3, 1, false},   {2024, 12, 31, 2026, 1, 1, false},
        // A day after today (a clock set back) is in no week that ends today.
        {2026, 3, 12, 2026, 3, 11, false},  {2027, 3, 5, 2026, 3, 11, false},  {2026, 3, 11, 2026, 3, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " .. " << c.Y << "-" << c.M << "-" << c.D);
        EXPECT_EQ(RQOpeningView::isInTheWeek(c.y, c.m, c.d, c.Y, c.M, c.D), c.inWeek);
    }
}

TEST_F(OpeningViewTest, DaysSinceOpeningCappedAtAWeekAndAMonth) {
    struct Case {
        Day open, today;
        int week, month;
    };
    const Case cases[] = {
        {{2026, 3, 10, 0}, {2026, 3, 10, 0}, 0, 0},  {{2026, 3, 10, 0}, {2026, 3, 13, 0}, 3, 3},
        {{2026, 3, 1, 0}, {2026, 3, 31, 0}, 7, 30},  {{2026, 2, 25, 0}, {2026, 3, 3, 0}, 6, 6},
        {{2026, 1, 20, 0}, {2026, 2, 25, 0}, 7, 30}, {{2025, 12, 20, 0}, {2026, 1, 5, 0}, 7, 16},
        {{2026, 1, 10, 0}, {2026, 3, 1, 0}, 7, 30},  {{2024, 5, 1, 0}, {2026, 1, 1, 0}, 7, 30},
        // The days between, not the months: 31 January to 1 March of a common year is 29 days.
        {{2026, 1, 31, 0}, {2026, 3, 1, 0}, 7, 29},  {{2024, 1, 31, 0}, {2024, 3, 1, 0}, 7, 30},
        // The clock set back before the opening day: no day since.
        {{2026, 3, 10, 0}, {2026, 3, 5, 0}, 0, 0},   {{2026, 3, 10, 0}, {2025, 12, 20, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open.month << "/" << c.open.day << " .. " << c.today.month << "/"
                                        << c.today.day);
        openStore(c.open.year, c.open.month, c.open.day);
        setDay(c.today.year, c.today.month, c.today.day);
        auto* view = show<RQOpeningView>(RQOpeningView::scene());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->dayNumInWeek(), c.week);
        EXPECT_EQ(view->dayNumInMonth(), c.month);
        forgetStore();
    }
}

// Whole calendar days, whatever daylight saving does between the two dates: a day of 23 or
// 25 hours still counts as one day.
TEST(OpeningViewRules, WholeDaysAcrossDaylightSaving) {
    // The text is copied because setenv may invalidate what getenv points to. The pointer is later
    // tested only for null, which tells an unset TZ from an empty one.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    struct Case {
        int oy, om, od, Y, M, D, days;
    };
    // In Berlin 29 to 31 March 2025 is only 47 hours, which a plain division by 24 would cut to 1
    // day. The October pair is 49 hours, and July to November is 123 days and one hour.
    const Case cases[] = {
        {2025, 7, 1, 2025, 11, 1, 123},  {2025, 3, 29, 2025, 3, 31, 2}, {2025, 10, 25, 2025, 10, 27, 2},
        {2024, 2, 28, 2024, 3, 1, 2},    {2025, 12, 31, 2026, 1, 1, 1}, {2026, 3, 10, 2026, 3, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oy << "-" << c.om << "-" << c.od << " .. " << c.Y << "-" << c.M << "-"
                                        << c.D);
        // dayNumInTotal prints its result, so the capture must start before the call; reading it
        // back ends the capture, and the next case can start its own.
        testing::internal::CaptureStdout();
        EXPECT_EQ(RQOpeningView::dayNumInTotal(c.oy, c.om, c.od, c.Y, c.M, c.D), c.days);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "diff: " + std::to_string(c.days) + " days\n");
    }
    // The checks above are not fatal, so a failed case still gets here and the zone does not leak
    // into later tests.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
