// The books' month window day by day: which calendar days it holds on a given day, and the
// money of each from the ledger's rows.
#include <chrono>
#include <ostream>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/DBHandler.h"
#include "data/LedgerMonth.h"

namespace {

using Date = Ledger::Date;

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
    const std::vector<Date> dates = LedgerMonth::datesEndingOn(c.last);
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

TEST(LedgerMonthDays, EachDayHoldsItsRowsMoneyAndADayWithoutARowReadsZero) {
    gvtest::TestEnv env;
    Ledger ledger;
    DBHandler& db = ledger.store();
    ASSERT_EQ(db.execute("create table gameInfo(ID integer primary key autoincrement, month integer, day integer, "
                         "money integer, year integer)"),
              SQLITE_OK);
    // Rows out of order, one day twice (the first one stands), one before the window and one
    // past its end.
    ASSERT_EQ(db.execute("insert into gameInfo (month, day, money, year) values"
                         "(12, 2, 999, 2025), (1, 2, 40, 2026), (12, 3, 7, 2025), (12, 25, -12, 2025),"
                         "(12, 25, 500, 2025), (1, 3, 88, 2026)"),
              SQLITE_OK);
    const std::vector<Ledger::Day> days = LedgerMonth::daysEndingOn(ledger, {2026, 1, 2});
    ASSERT_EQ(days.size(), 31u);
    for (const Ledger::Day& d : days) {
        SCOPED_TRACE(testing::Message() << d.date.year << "-" << d.date.month << "-" << d.date.day);
        const std::int64_t expected = d.date == Date{2025, 12, 3}    ? 7
                                      : d.date == Date{2025, 12, 25} ? -12
                                      : d.date == Date{2026, 1, 2}   ? 40
                                                                     : 0;
        EXPECT_EQ(d.money, expected);
    }
}

TEST(LedgerMonthDays, BooksThatCannotBeReadGiveADayOfZeroForEveryDay) {
    gvtest::TestEnv env;
    Ledger ledger;  // an empty store: no ledger table
    const std::vector<Ledger::Day> days = LedgerMonth::daysEndingOn(ledger, {2026, 3, 10});
    ASSERT_EQ(days.size(), 28u);
    for (const Ledger::Day& d : days) EXPECT_EQ(d.money, 0);
}

}  // namespace
