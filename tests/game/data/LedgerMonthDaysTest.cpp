// The books' month window day by day: the money of each of its days from the ledger's rows.

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"

namespace {

using Date = Ledger::Date;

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
    const std::vector<Ledger::Day> days = ledger.monthEndingOn({2026, 1, 2});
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
    const std::vector<Ledger::Day> days = ledger.monthEndingOn({2026, 3, 10});
    ASSERT_EQ(days.size(), 28u);
    for (const Ledger::Day& d : days) EXPECT_EQ(d.money, 0);
}

}  // namespace
