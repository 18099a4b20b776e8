#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class RQGameViewLayer;

// The books a run should end with, kept beside the game's own: every amount the floor books
// (a collection, a waste charge) is counted when the books report it durable, and summed per
// calendar day. check() then compares User.db, its cash and "totalMoney" with those sums.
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
    // Takes the books as they are now as the starting point.
    void start();
    // Remembers the day a step books on (the clock moves at the end of a frame).
    void beforeStep();
    void afterStep();
    // Called with each amount as it becomes durable, and its day.
    std::function<void(int amount, const Day& day)> onBooking;

    int bookedTotal() const { return total_; }
    int bookedOn(const Day& day) const;
    // Empty when the books agree; otherwise one line naming the first thing that does not:
    // storeInfo's count against the rows of gameInfo, one row per day, each day's money
    // against what was booked on it, "totalMoney" against the sum of all bookings.
    std::string check() const;

    // The floor of the running scene (or of the scene a transition brings in), or nullptr.
    static RQGameViewLayer* runningFloor();

private:
    Day stepDay_;
    std::set<Day> seen_;  // every day the clock has shown
    std::map<Day, int> booked_;
    std::map<Day, int> startMoney_;
    int startTotalMoney_ = 0;
    std::int64_t startCash_ = 0;
    bool listening_ = false;
    int total_ = 0;
};
