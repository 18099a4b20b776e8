#include "data/DailyLedger.h"

#include <cstdio>
#include <string>

#include <sqlite3.h>

#include "app/MonthWindow.h"
#include "data/DBHandler.h"
#include "data/PreferenceKeys.h"
#include "gv/Clock.h"
#include "gv/PreferenceStore.h"

namespace {

// Money that could not be written because another process kept the database locked; it is
// written together with the next booking that gets through.
int gPending = 0;

template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

DBHandler& db() { return *DBHandler::sharedDBHandler(); }

DailyLedger::Date ledgerRow(int row) {
    return {db().getInt("gameInfo", row, 4), db().getInt("gameInfo", row, 1), db().getInt("gameInfo", row, 2)};
}

// Holds the write lock for a group of statements, so a booking or a roll is stored whole or
// not at all.
class WriteTransaction {
public:
    WriteTransaction() : open_(db().execute("BEGIN IMMEDIATE") == SQLITE_OK) {}
    ~WriteTransaction() {
        if (open_) db().execute("ROLLBACK");
    }
    bool isOpen() const { return open_; }
    bool commit() {
        if (!open_) return false;
        if (db().execute("COMMIT") != SQLITE_OK) return false;  // the destructor rolls back
        open_ = false;
        return true;
    }

private:
    bool open_;
};

// Adds today's row with `money` and moves the window on: the oldest day goes when it has
// fallen out of the month, otherwise the count grows by one. Exactly one of the two runs.
// Must run inside a write transaction.
bool addDayAndRoll(const DailyLedger::Date& today, int money) {
    if (db().execute(format("insert into gameInfo (month, day, money, year) values(%d,%d,%d,%d)", today.month,
                            today.day, money, today.year)
                         .c_str()) != SQLITE_OK)
        return false;
    const int count = db().getInt("storeInfo", 0, 3);
    const DailyLedger::Date oldest = ledgerRow(0);
    if (!isTheSameMonth(today.year, today.month, today.day, oldest.year, oldest.month, oldest.day))
        db().execute(format("delete from gameInfo where month=%d and day=%d and year=%d", oldest.month, oldest.day,
                            oldest.year)
                         .c_str());
    else
        // Fails quietly before the first launch has created storeInfo; the store row written
        // then starts the count.
        db().execute(format("update storeInfo set count=%d where ID=1", count + 1).c_str());
    return true;
}

// The money of the day's row, when the ledger has one.
bool todaysRowMoney(const DailyLedger::Date& day, int& money) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql =
        format("select money from gameInfo where (year=%d and month=%d and day=%d)", day.year, day.month, day.day);
    bool found = false;
    if (sqlite3_prepare_v2(db().getDB(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        money = sqlite3_column_int(stmt, 0);
        found = true;
    }
    sqlite3_finalize(stmt);
    return found;
}

}  // namespace

DailyLedger::Date DailyLedger::dateOf(const std::tm& local) {
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DailyLedger::Date DailyLedger::today() { return dateOf(gv::Clock::instance().localNow()); }

void DailyLedger::createLedgerTable() {
    if (!db().isTableExisted("gameInfo"))
        db().execute("create table gameInfo(ID integer primary key autoincrement, month integer, day integer, "
                     "money integer, year integer)");
}

bool DailyLedger::rollForToday() {
    const Date now = today();
    sqlite3_stmt* stmt = nullptr;
    const std::string sql =
        format("select * from gameInfo where (year=%d and month=%d and day=%d)", now.year, now.month, now.day);
    int step = SQLITE_ERROR;
    if (sqlite3_prepare_v2(db().getDB(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) step = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (step != SQLITE_DONE) return false;  // today has its row (or the ledger cannot be read)

    WriteTransaction txn;
    if (!txn.isOpen() || !addDayAndRoll(now, 0)) return false;
    return txn.commit();
}

bool DailyLedger::openBooks() {
    DBHandler::resetShared();
    new DBHandler();  // becomes the shared handler
    createLedgerTable();
    rollForToday();
    return openStoreIfNew();
}

bool DailyLedger::openStoreIfNew() {
    if (db().isTableExisted("storeInfo")) return false;
    const Date now = today();
    db().execute("create table storeInfo(ID integer primary key autoincrement, openMonth integer, openDay integer, "
                 "count integer, openYear integer)");
    // On a real first launch gameInfo holds just today's row. When only storeInfo was lost,
    // counting the rows keeps the newest row where every reader looks for it.
    int rows = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db().getDB(), "select count(*) from gameInfo", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    db().execute(format("insert into storeInfo (openMonth, openDay, count, openYear) values(%d,%d,%d,%d)", now.month,
                        now.day, rows > 0 ? rows : 1, now.year)
                     .c_str());
    // New books after damaged ones were kept aside are not a new player: the cash saved in
    // the preferences stays. A real first launch (or a lost store row) starts the cash anew.
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    if (!(db().replacedDamagedStore() && store.all().contains(prefs::kTotalMoney))) {
        store.setInt(prefs::kTotalMoney, kStartingCash);
        store.flush();
    }
    return true;
}

bool DailyLedger::book(int amount) {
    const int toWrite = gPending + amount;
    const Date now = today();
    WriteTransaction txn;
    bool written = txn.isOpen();
    if (written) {
        // Today's row wherever it stands: after the clock was set back and forward again it
        // need not be the newest, and a second row for the same day would split its money.
        int money = 0;
        if (todaysRowMoney(now, money)) {
            written = db().execute(format("update gameInfo set money=%d where month=%d and day=%d and year=%d",
                                          money + toWrite, now.month, now.day, now.year)
                                       .c_str()) == SQLITE_OK;
        } else {
            written = addDayAndRoll(now, toWrite);  // a shift that went on past midnight
        }
        written = written && txn.commit();
    }
    if (!written) {
        gPending = toWrite;
        return false;
    }
    gPending = 0;
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setInt(prefs::kTotalMoney, store.getInt(prefs::kTotalMoney, 0) + toWrite);
    store.flush();
    return true;
}

int DailyLedger::pendingAmount() { return gPending; }
void DailyLedger::forgetPending() { gPending = 0; }

int DailyLedger::dayCount() { return db().getInt("storeInfo", 0, 3); }
int DailyLedger::todaysMoney() { return db().getInt("gameInfo", dayCount() - 1, 3); }
DailyLedger::Date DailyLedger::newestDay() { return ledgerRow(dayCount() - 1); }
DailyLedger::Date DailyLedger::oldestDay() { return ledgerRow(0); }
DailyLedger::Date DailyLedger::openingDay() {
    return {db().getInt("storeInfo", 0, 4), db().getInt("storeInfo", 0, 1), db().getInt("storeInfo", 0, 2)};
}
