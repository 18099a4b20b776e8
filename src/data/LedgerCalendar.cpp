/*
 * Works out the ledger's rolling windows from plain dates, without a clock or shared state. The
 * month rule decides day by day whether a date belongs to the window ending today, and the window
 * list is built by stepping back until that rule says no. The week rule counts days on a
 * continuous day number instead.
 */
#include "data/LedgerCalendar.h"

#include <algorithm>

namespace {

// No window is longer than a month and a day; the bound only guards a rule that never ends.
constexpr int kLongestWindow = 32;

// Days since 1970-01-01 of a proleptic Gregorian date, counted in calendar days rather than
// seconds so that no daylight-saving change gains or loses one.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years start in March here, so a leap day falls at the year's end and shifts no later month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are lowered first: -1 gives era -1 and yoe
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

bool LedgerCalendar::isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int LedgerCalendar::monthLength(int month, int year) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return isLeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

bool LedgerCalendar::isCalendarDay(const LedgerDate& day) {
    return day.month >= 1 && day.month <= 12 && day.day >= 1 && day.day <= monthLength(day.month, day.year);
}

LedgerDate LedgerCalendar::dayBefore(const LedgerDate& day) {
    if (day.day > 1) return {day.year, day.month, day.day - 1};
    if (day.month > 1) return {day.year, day.month - 1, monthLength(day.month - 1, day.year)};
    return {day.year - 1, 12, 31};
}

std::int64_t LedgerCalendar::daysBetween(const LedgerDate& from, const LedgerDate& to) {
    return daysFromCivil(to.year, to.month, to.day) - daysFromCivil(from.year, from.month, from.day);
}

bool LedgerCalendar::isTheSameMonth(const LedgerDate& today, const LedgerDate& day) {
    if (day > today) return false;
    const std::int64_t years = std::int64_t{today.year} - day.year;
    if (years >= 2) return false;
    // Across New Year only December counts: on 10 January it starts at 11 December.
    if (years == 1) return day.month == 12 && today.month == 1 && day.day > today.day;
    if (today.month == day.month) return true;
    if (std::int64_t{today.month} - day.month != 1 || day.month > 11) return false;
    const int length = monthLength(day.month, today.year);
    // After a 30- or 29-day month the same day number still counts: 15 May reaches back to 15
    // April, but 15 April only to 16 March.
    return length == 30 || length == 29 ? day.day >= today.day : day.day > today.day;
}

bool LedgerCalendar::isInTheWeek(const LedgerDate& today, const LedgerDate& day) {
    const std::int64_t back = daysBetween(day, today);
    // Both ends count, so the span holds kWeekDays + 1 dates; a later day gives a negative count
    // and fails.
    return back >= 0 && back <= kWeekDays;
}

std::vector<LedgerDate> LedgerCalendar::monthEndingOn(const LedgerDate& last) {
    // `last` is in the list whatever the rule says, so the result is never empty.
    std::vector<LedgerDate> dates{last};
    for (LedgerDate d = dayBefore(last); static_cast<int>(dates.size()) < kLongestWindow && isTheSameMonth(last, d);
         d = dayBefore(d))
        dates.push_back(d);
    std::reverse(dates.begin(), dates.end());
    return dates;
}
