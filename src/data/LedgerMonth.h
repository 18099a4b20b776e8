#pragma once
#include <vector>

#include "data/DailyLedger.h"

// The books' month window ending on a day, day by day: every calendar day from the first one
// the ledger's month rule still keeps up to that day (28 to 31 days), oldest first.
class LedgerMonth {
public:
    // The window's calendar days, whatever the books hold.
    static std::vector<DailyLedger::Date> datesEndingOn(const DailyLedger::Date& last);
    // Each of those days with the money of its ledger row; a day without a row reads 0.
    static std::vector<DailyLedger::Day> daysEndingOn(const DailyLedger::Date& last);
    // The calendar day before `day` (Gregorian).
    static DailyLedger::Date dayBefore(const DailyLedger::Date& day);
};
