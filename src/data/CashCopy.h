#pragma once
#include <cstdint>
#include <optional>

#include "data/SaidOnce.h"

// "totalMoney" in preferences.json: a copy of the books' cash for other readers, set after each
// commit and written to its file when a reader looks, without a sync of its own (the books are
// durable already, and launch puts the copy right from them). An int: past its range it stays at the
// nearest end, said once; the books count on.
class CashCopy {
public:
    // The cash the preferences hold, when it is a whole number within the books' bounds.
    static std::optional<std::int64_t> preferencesCash();
    // A "totalMoney" that is not a whole number, or is past the books' bounds, is damage, not 0:
    // the file is kept aside and the cash comes from the books.
    static void setAsideMistyped();

    // Sets the copy to `cash`, for the next write.
    void set(std::int64_t cash);
    // Writes preferences.json now when the file is behind the copy.
    void write();

private:
    SaidOnce said_;
};
