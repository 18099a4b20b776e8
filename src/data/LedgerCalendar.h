#pragma once
#include <cstdint>
#include <vector>

#include "data/LedgerDate.h"

// The calendar the books count in: whole Gregorian days as the ledger's rows date them, the
// month window the ledger keeps and the week the balance sheet sums. Every date the game
// reckons with goes through here. Dates read from a file may be anything; none of these
// overflows on them.
class LedgerCalendar {
public:
    static bool isLeapYear(int year);
    // Days in `month` (1..12) of `year`; 31 for a month outside the calendar.
    static int monthLength(int month, int year);
    // Whether `day` names a day of the calendar (the 30th of February does not).
    static bool isCalendarDay(const LedgerDate& day);
    // The calendar day before `day`.
    static LedgerDate dayBefore(const LedgerDate& day);
    // Whole days from `from` to `to`, negative when `to` comes first; a change of the clocks
    // (a day of 23 or 25 hours) is still one day.
    static std::int64_t daysBetween(const LedgerDate& from, const LedgerDate& to);

    // The month window ending on `today`: true while `day` still lies inside it. The window
    // reaches back to the same day number of the month before: inclusive after a 30-day month
    // or a leap February, exclusive after a 31-day month or a common February; never further
    // than that month. A day after today (a clock set back) is in no window that ends today:
    // not inside, and not older either.
    static bool isTheSameMonth(const LedgerDate& today, const LedgerDate& day);
    // The week ending on `today`: today and the seven days before it. A day after today is in
    // no week that ends today.
    static bool isInTheWeek(const LedgerDate& today, const LedgerDate& day);
    // Every day of the month window ending on `last`, oldest first (28 to 31 days).
    static std::vector<LedgerDate> monthEndingOn(const LedgerDate& last);

    static constexpr int kWeekDays = 7;  // past days in a week that ends today
};
