#pragma once
#include <vector>

#include "data/Ledger.h"

// The books' month window ending on a day, day by day: every calendar day from the first one
// the ledger's month rule still keeps up to that day (28 to 31 days), oldest first.
class LedgerMonth {
public:
    // The window's calendar days, whatever the books hold.
    static std::vector<Ledger::Date> datesEndingOn(const Ledger::Date& last);
    // Each of those days with the money of its row in `ledger`; a day without a row reads 0.
    static std::vector<Ledger::Day> daysEndingOn(Ledger& ledger, const Ledger::Date& last);
    // The calendar day before `day` (Gregorian).
    static Ledger::Date dayBefore(const Ledger::Date& day);
};
