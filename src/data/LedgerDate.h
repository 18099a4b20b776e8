#pragma once
#include <compare>

// A calendar day of the books, as the ledger's rows hold it.
struct LedgerDate {
    int year = 0;   // with century
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    // In calendar order.
    auto operator<=>(const LedgerDate&) const = default;
};
