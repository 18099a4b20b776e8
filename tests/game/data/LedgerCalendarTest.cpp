// The books' calendar: which old days are still inside the month window on a given day, and
// which calendar days the window holds.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/LedgerCalendar.h"

namespace {

using Date = LedgerDate;

struct WindowCase {
    int cy, cm, cd;  // today
    int oy, om, od;  // the old day
    bool inside;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << "today " << c.cy << "-" << c.cm << "-" << c.cd << " old " << c.oy << "-" << c.om << "-" << c.od;
}

class MonthWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MonthWindowTest, Rule) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(LedgerCalendar::isTheSameMonth({c.cy, c.cm, c.cd}, {c.oy, c.om, c.od}), c.inside) << ::testing::PrintToString(c);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, MonthWindowTest,
    ::testing::Values(
        // Same month: always inside.
        WindowCase{2026, 3, 31, 2026, 3, 1, true}, WindowCase{2026, 3, 10, 2026, 3, 10, true},
        // After a 31-day month: until the day before the same day number.
        WindowCase{2026, 2, 14, 2026, 1, 15, true}, WindowCase{2026, 2, 15, 2026, 1, 15, false},
        WindowCase{2026, 8, 30, 2026, 7, 31, true}, WindowCase{2026, 11, 1, 2026, 10, 1, false},
        // After a 30-day month: the same day number is still inside.
        WindowCase{2026, 5, 15, 2026, 4, 15, true}, WindowCase{2026, 5, 16, 2026, 4, 15, false},
        WindowCase{2026, 12, 30, 2026, 11, 30, true},
        // February: inclusive in a leap year of today's year, exclusive otherwise.
        WindowCase{2024, 3, 10, 2024, 2, 10, true}, WindowCase{2026, 3, 10, 2026, 2, 10, false},
        WindowCase{2026, 3, 9, 2026, 2, 10, true}, WindowCase{2000, 3, 1, 2000, 2, 1, true},
        WindowCase{2100, 3, 1, 2100, 2, 1, false},
        // Two months or more apart.
        WindowCase{2026, 3, 1, 2026, 1, 31, false}, WindowCase{2026, 12, 31, 2026, 1, 1, false},
        // Across the new year: only December into January, exclusive.
        WindowCase{2014, 1, 2, 2013, 12, 20, true}, WindowCase{2014, 1, 2, 2013, 12, 1, false},
        WindowCase{2014, 1, 20, 2013, 12, 20, false}, WindowCase{2014, 2, 1, 2013, 12, 31, false},
        WindowCase{2014, 1, 5, 2013, 11, 30, false},
        // Two calendar years or more: gone whatever the months.
        WindowCase{2026, 1, 1, 2024, 12, 31, false}, WindowCase{2026, 6, 1, 2020, 6, 1, false},
        // A clock set back: a day after today is in no window that ends today, whole dates
        // compared (a later year in the same month or an earlier one too).
        WindowCase{2025, 3, 1, 2026, 3, 20, false}, WindowCase{2026, 3, 1, 2026, 4, 1, false},
        WindowCase{2026, 3, 11, 2036, 3, 1, false}, WindowCase{2026, 3, 11, 2027, 2, 20, false},
        WindowCase{2026, 3, 10, 2026, 3, 11, false}, WindowCase{1970, 1, 1, 2026, 3, 10, false}),
    [](const auto& info) {
        const WindowCase& c = info.param;
        return "Today" + std::to_string(c.cy) + "_" + std::to_string(c.cm) + "_" + std::to_string(c.cd) + "Old" +
               std::to_string(c.oy) + "_" + std::to_string(c.om) + "_" + std::to_string(c.od);
    });

struct MonthDaysCase {
    Date last;
    Date first;
    int days;
};

void PrintTo(const MonthDaysCase& c, std::ostream* out) {
    *out << c.last.year << "-" << c.last.month << "-" << c.last.day;
}

Date dayAfter(const Date& d) {
    namespace ch = std::chrono;
    const ch::year_month_day next{ch::sys_days{ch::year{d.year} / d.month / d.day} + ch::days{1}};
    return {static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
            static_cast<int>(static_cast<unsigned>(next.day()))};
}

class LedgerMonthDates : public ::testing::TestWithParam<MonthDaysCase> {};

TEST_P(LedgerMonthDates, EveryDayFromTheFirstOneKeptToTheLast) {
    const MonthDaysCase& c = GetParam();
    const std::vector<Date> dates = LedgerCalendar::monthEndingOn(c.last);
    ASSERT_EQ(static_cast<int>(dates.size()), c.days);
    EXPECT_EQ(dates.front(), c.first);
    EXPECT_EQ(dates.back(), c.last);
    for (std::size_t i = 1; i < dates.size(); ++i) EXPECT_EQ(dates[i], dayAfter(dates[i - 1])) << "day " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, LedgerMonthDates,
    ::testing::Values(
        // After a common February: from the day after the same day number.
        MonthDaysCase{{2026, 3, 15}, {2026, 2, 16}, 28}, MonthDaysCase{{2026, 3, 1}, {2026, 2, 2}, 28},
        // After a leap February the same day number is kept; the 29th, 30th and 31st of March
        // reach back no further than February.
        MonthDaysCase{{2024, 3, 1}, {2024, 2, 1}, 30}, MonthDaysCase{{2024, 3, 29}, {2024, 2, 29}, 30},
        MonthDaysCase{{2026, 3, 30}, {2026, 3, 1}, 30}, MonthDaysCase{{2026, 3, 31}, {2026, 3, 1}, 31},
        // After a 30-day month, inclusive; after a 31-day month, exclusive.
        MonthDaysCase{{2026, 5, 15}, {2026, 4, 15}, 31}, MonthDaysCase{{2026, 5, 31}, {2026, 5, 1}, 31},
        MonthDaysCase{{2026, 8, 15}, {2026, 7, 16}, 31},
        // Across the year's end.
        MonthDaysCase{{2026, 1, 2}, {2025, 12, 3}, 31}, MonthDaysCase{{2026, 1, 31}, {2026, 1, 1}, 31},
        MonthDaysCase{{2025, 12, 31}, {2025, 12, 1}, 31}));

}  // namespace
