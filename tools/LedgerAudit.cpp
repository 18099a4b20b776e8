#include "LedgerAudit.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "data/LedgerCalendar.h"
#include "data/PreferenceKeys.h"
#include "gv/Engine.h"

namespace {

// --- the game's books, as the audit asks them: every call into the data layer is here --------

// Waits for the bookings' syncs still running; each one's durable amount is told first.
void settleBookings() { Ledger::current().settle(); }

// Tells each amount as it becomes durable, with its day; nothing once `listener` is empty.
void listenForDurableBookings(std::function<void(int amount, const LedgerAudit::Day& day)> listener) {
    if (!listener) {
        if (Ledger::hasCurrent()) Ledger::current().setDurableListener(nullptr);
        return;
    }
    Ledger::current().setDurableListener([listener = std::move(listener)](int amount, const Ledger::Date& date) {
        listener(amount, {date.year, date.month, date.day});
    });
}

// Bookings taken but not in the books yet (waiting for a locked file, say).
std::int64_t pendingBookings() { return Ledger::current().pendingAmount(); }

// The cash the books hold, less what waits to be booked.
std::int64_t bookedCash() { return Ledger::current().cash() - pendingBookings(); }

// Every table of the books as it is on disk.
std::optional<nlohmann::json> books(std::string& error) {
    return DBHandler::readableTablesOf(DBHandler::currentPath(), error);
}

// --- reading them -----------------------------------------------------------------------------

// gameInfo columns: ID, month, day, money, year; storeInfo's count is column 3.
constexpr int kMonthColumn = 1, kDayColumn = 2, kMoneyColumn = 3, kYearColumn = 4, kCountColumn = 3;

LedgerAudit::Day dayOfRow(const nlohmann::json& row) {
    auto cell = [&](int c) { return row.size() > static_cast<std::size_t>(c) && row[c].is_number_integer() ? row[c].get<int>() : 0; };
    return {cell(kYearColumn), cell(kMonthColumn), cell(kDayColumn)};
}

std::int64_t moneyOfRow(const nlohmann::json& row) {
    return row.size() > kMoneyColumn && row[kMoneyColumn].is_number_integer() ? row[kMoneyColumn].get<std::int64_t>()
                                                                             : 0;
}

int totalMoney() { return gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0); }

int clampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

std::string LedgerAudit::Day::text() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

LedgerAudit::~LedgerAudit() {
    if (listening_) listenForDurableBookings(nullptr);
}

void LedgerAudit::settle() { settleBookings(); }

bool LedgerAudit::readStart() {
    settleBookings();  // everything in the books so far is counted in booked_
    std::string error;
    const std::optional<nlohmann::json> db = books(error);
    if (!db) return false;
    startMoney_.clear();
    for (const nlohmann::json& row : db->value("gameInfo", nlohmann::json::array()))
        startMoney_[dayOfRow(row)] += moneyOfRow(row);
    for (const auto& [day, amount] : booked_) startMoney_[day] -= amount;
    startCash_ = bookedCash() - total_;
    startRead_ = true;
    return true;
}

void LedgerAudit::start() {
    booked_.clear();
    startMoney_.clear();
    total_ = 0;
    startRead_ = false;
    stepsSinceAttempt_ = 0;
    // A booking counts when the books say it is durable, never before.
    listenForDurableBookings([this](int amount, const Day& day) {
        booked_[day] += amount;
        total_ += amount;
        if (onBooking) onBooking(amount, day);
    });
    listening_ = true;
    readStart();
    beforeStep();
}

void LedgerAudit::beforeStep() {
    if (!startRead_ && ++stepsSinceAttempt_ >= kStartRetrySteps) {
        stepsSinceAttempt_ = 0;
        readStart();
    }
    // The clock moves a second every 60 frames: the local day is worked out once a second.
    const std::time_t second = gv::Clock::instance().now();
    if (!stepDayKnown_ || second != stepDaySecond_) {
        const std::tm now = gv::Clock::localTime(second);
        stepDay_ = {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday};
        stepDaySecond_ = second;
        stepDayKnown_ = true;
    }
    if (seen_.empty() || !(*seen_.rbegin() == stepDay_)) seen_.insert(stepDay_);
}

void LedgerAudit::afterStep() {
    // Bookings made during the step were counted as the books took them; a day the clock
    // moved to during the step is seen at the next step.
}

int LedgerAudit::bookedOn(const Day& day) const {
    auto it = booked_.find(day);
    return it == booked_.end() ? 0 : it->second;
}

std::string LedgerAudit::check() {
    settleBookings();  // every booking in the books told first
    unchecked_.clear();
    std::string error;
    const std::optional<nlohmann::json> read = books(error);
    if (!startRead_ || !read) {
        unchecked_ = std::string("the books could not be read ") + (startRead_ ? "now" : "while the bot played") +
                     (read ? "" : " (" + error + ")");
        return {};
    }
    const nlohmann::json& db = *read;
    const nlohmann::json rows = db.value("gameInfo", nlohmann::json::array());
    const nlohmann::json store = db.value("storeInfo", nlohmann::json::array());
    const std::size_t count =
        !store.empty() && store[0].size() > kCountColumn && store[0][kCountColumn].is_number_integer()
            ? store[0][kCountColumn].get<std::size_t>()
            : 0;
    if (count != rows.size())
        return "storeInfo count is " + std::to_string(count) + " but gameInfo has " + std::to_string(rows.size()) +
               " rows";

    std::set<Day> days;
    for (const nlohmann::json& row : rows) {
        const Day day = dayOfRow(row);
        if (!days.insert(day).second) return "gameInfo has two rows for " + day.text();
        auto start = startMoney_.find(day);
        const std::int64_t expected = (start == startMoney_.end() ? 0 : start->second) + bookedOn(day);
        if (moneyOfRow(row) != expected)
            return "gameInfo money of " + day.text() + " is " + std::to_string(moneyOfRow(row)) + " but " +
                   std::to_string(expected) + " was booked";
    }
    // A day's row may have gone out of the month window: a roll on any day the clock showed
    // drops the oldest row when it is older than the month that ends that day (never a row
    // dated after that day: the clock was set back then).
    auto outOfWindow = [&](const Day& day) {
        for (const Day& seen : seen_)
            if (day < seen && !LedgerCalendar::isTheSameMonth({seen.year, seen.month, seen.day}, {day.year, day.month, day.day}))
                return true;
        return false;
    };
    for (const auto& [day, amount] : booked_)
        if (amount != 0 && !days.count(day) && !outOfWindow(day))
            return "the " + std::to_string(amount) + " booked on " + day.text() + " is missing from gameInfo";

    const std::int64_t cash = bookedCash();
    if (cash != startCash_ + total_)
        return "the books hold the cash " + std::to_string(cash) + " but " + std::to_string(startCash_) + " + " +
               std::to_string(total_) + " was booked";
    // The copy is an int: past its range it stays at the nearest end.
    if (pendingBookings() == 0 && totalMoney() != clampToInt(cash))
        return "totalMoney is " + std::to_string(totalMoney()) + " but the books hold the cash " + std::to_string(cash);
    return {};
}
