#pragma once
#include <compare>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>

// The books a run should end with, kept beside the game's own: every amount the floor books
// (a collection, a waste charge) is counted when the books report it durable, and summed per
// calendar day. check() then compares User.db, its cash and "totalMoney" with those sums.
// Books another program holds locked at the start are read as soon as they can be, and what
// the run had put into them by then is taken off; books that cannot be read while it plays or
// at the end are not checked (uncheckedBecause() says why), never taken for empty ones.
//
//   LedgerAudit audit;  audit.start();
//   audit.beforeStep();  director.tick();  audit.afterStep();   // around every touch and frame
//   if (std::string fault = audit.check(); !fault.empty()) ...
class LedgerAudit {
public:
    struct Day {
        int year = 0, month = 0, day = 0;
        auto operator<=>(const Day&) const = default;
        std::string text() const;  // YYYY-MM-DD
    };

    LedgerAudit() = default;
    LedgerAudit(const LedgerAudit&) = delete;
    LedgerAudit& operator=(const LedgerAudit&) = delete;
    ~LedgerAudit();
    // Steps between two attempts to read books that were locked at the start.
    static constexpr unsigned kStartRetrySteps = 30;

    // Takes the books as they are now as the starting point (or as soon as they can be read).
    void start();
    // Remembers the day a step books on (the clock moves at the end of a frame).
    void beforeStep();
    void afterStep();
    // Called with each amount as it becomes durable, and its day.
    std::function<void(int amount, const Day& day)> onBooking;
    // Waits for the bookings' syncs still running, so every booking made so far is counted.
    void settle();

    int bookedTotal() const { return total_; }
    int bookedOn(const Day& day) const;
    // Empty when the books agree; otherwise one line naming the first thing that does not:
    // storeInfo's count against the rows of gameInfo, one row per day, each day's money
    // against what was booked on it, the cash against the sum of all bookings, "totalMoney"
    // against the cash. Empty too when the books could not be checked.
    std::string check();
    // Why the last check() could not look at the books, or empty when it did.
    const std::string& uncheckedBecause() const { return unchecked_; }

private:
    // Reads the starting point, less what the run has made durable so far; false while the
    // books cannot be read.
    bool readStart();

    Day stepDay_;
    std::time_t stepDaySecond_ = 0;  // the clock's second stepDay_ was read at
    bool stepDayKnown_ = false;
    std::set<Day> seen_;  // every day the clock has shown
    std::map<Day, int> booked_;
    std::map<Day, std::int64_t> startMoney_;
    std::int64_t startCash_ = 0;
    bool startRead_ = false;
    unsigned stepsSinceAttempt_ = 0;
    std::string unchecked_;
    bool listening_ = false;
    int total_ = 0;
};
