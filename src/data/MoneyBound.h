#pragma once
#include <algorithm>
#include <cstdint>

// The most the player's cash and a day's money reach either way (+ or -): every reader of the
// books, JavaScript's numbers among them, reads them exactly. A booking that would go past it
// adds only what fits; a cash beyond it in the books or in "totalMoney" is damage.
struct MoneyBound {
    static constexpr std::int64_t kMost = (std::int64_t{1} << 53) - 1;
    static constexpr bool contains(std::int64_t value) { return value >= -kMost && value <= kMost; }
    // The nearest value within the bound. Any two such values add up without overflow, so a
    // sum of them clamped again after each step never overflows either.
    static constexpr std::int64_t clamp(std::int64_t value) { return std::clamp(value, -kMost, kMost); }
};
