#pragma once
#include <ctime>

// The store's daily books in User.db: table gameInfo holds one row per day (oldest first,
// newest last, each with that day's money), storeInfo's row 1 counts them. The window keeps
// about one month of days: adding a day drops the oldest one once it falls out of the window.
//
// Every function works on DBHandler::sharedDBHandler() and today's date from gv::Clock.
class DailyLedger {
public:
    struct Date {
        int year = 0;   // with century
        int month = 0;  // 1..12
        int day = 0;    // 1..31
        bool operator==(const Date&) const = default;
    };
    static constexpr int kStartingCash = 5000;  // "totalMoney" of a new store

    static Date today();
    static Date dateOf(const std::tm& local);

    // Creates gameInfo when it does not exist yet.
    static void createLedgerTable();
    // Makes sure today has a row: when none exists, adds it with money 0 and rolls the window
    // (drops the oldest day if it fell out of the month, else counts the new one). Returns
    // true when a row was added. This is what launch and the opening view do on a new day.
    static bool rollForToday();
    // First launch: when storeInfo is missing, creates it with today's opening row (count 1)
    // and gives the player the starting cash. Returns true when it did (a first launch).
    static bool openStoreIfNew();
    // Launch's part of the books: a fresh shared handler on the current writable folder, the
    // ledger table, today's row and, on a first launch, the store row and starting cash.
    // Returns true on a first launch.
    static bool openBooks();

    // Books money taken (positive) or a waste charge (negative) for today: into today's row
    // (adding the row and rolling the window when the newest day is not today) and into
    // "totalMoney". Durable when it returns true. When the database stays locked by another
    // process the booking is kept in memory and written with the next booking that succeeds;
    // it returns false then.
    static bool book(int amount);
    // Money booked but not yet written because the database was locked.
    static int pendingAmount();
    static void forgetPending();  // tests

    // Reads of the books as the screens show them (0 when missing).
    static int dayCount();            // storeInfo count
    static int todaysMoney();         // money of the newest row
    static Date newestDay();          // {0,0,0} when the ledger is empty
    static Date oldestDay();
    static Date openingDay();         // storeInfo's opening date
};
