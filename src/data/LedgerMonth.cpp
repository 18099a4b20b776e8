#include "data/LedgerMonth.h"

#include <algorithm>
#include <chrono>

#include "app/MonthWindow.h"

namespace {

using Date = Ledger::Date;

// No window is longer than a month and a day; the bound only guards a rule that never ends.
constexpr int kLongestWindow = 32;

}  // namespace

Date LedgerMonth::dayBefore(const Date& day) {
    namespace ch = std::chrono;
    const ch::year_month_day ymd{ch::sys_days{ch::year{day.year} / ch::month{static_cast<unsigned>(day.month)} /
                                              ch::day{static_cast<unsigned>(day.day)}} -
                                 ch::days{1}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::vector<Date> LedgerMonth::datesEndingOn(const Date& last) {
    std::vector<Date> dates{last};
    for (Date d = dayBefore(last); static_cast<int>(dates.size()) < kLongestWindow &&
                                   isTheSameMonth(last.year, last.month, last.day, d.year, d.month, d.day);
         d = dayBefore(d))
        dates.push_back(d);
    std::reverse(dates.begin(), dates.end());
    return dates;
}

std::vector<Ledger::Day> LedgerMonth::daysEndingOn(Ledger& ledger, const Date& last) {
    const std::vector<Ledger::Day> rows = ledger.days();
    std::vector<Ledger::Day> out;
    for (const Date& date : datesEndingOn(last)) {
        // Each day has one row; were there more, the first one stands, as every read of a day does.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Ledger::Day& r) { return r.date == date; });
        out.push_back({date, row == rows.end() ? 0 : row->money});
    }
    return out;
}
