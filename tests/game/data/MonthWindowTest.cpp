// The one-month window of the ledger: which old days are still inside it on a given day.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/MonthWindow.h"

namespace {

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
    EXPECT_EQ(isTheSameMonth(c.cy, c.cm, c.cd, c.oy, c.om, c.od), c.inside) << ::testing::PrintToString(c);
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

}  // namespace
