#include "app/MonthWindow.h"

namespace {

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

}  // namespace

bool isTheSameMonth(int cy, int cm, int cd, int oy, int om, int od) {
    // Whole dates are compared: a day after today (the clock was set back) is in no window
    // that ends today, whatever its month.
    if (oy != cy ? oy > cy : om != cm ? om > cm : od > cd) return false;
    const long long years = static_cast<long long>(cy) - oy;  // a year read from a file may be anything
    if (years >= 2) return false;
    if (years == 1) return om == 12 && cm == 1 && od > cd;
    if (cm == om) return true;
    if (static_cast<long long>(cm) - om != 1 || om > 11) return false;
    // The old day stays until the same day number of the next month: inclusive after a
    // 30-day month or a leap February, exclusive after a 31-day month or a common February.
    switch (om) {
        case 4: case 6: case 9: case 11:
            return od >= cd;
        case 2:
            return isLeapYear(cy) ? od >= cd : od > cd;
        default:
            return od > cd;
    }
}
