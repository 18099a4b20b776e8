#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

// The store's books in User.db, the one truth for money: table gameInfo holds one row per
// day (oldest first, newest last, each with that day's money), storeInfo's row 1 counts them,
// and playerCash holds the player's accumulated cash in 64 bits. The window keeps about one
// month of days: adding a day drops the oldest one once it falls out of the window.
//
// A booking writes the day's row, the store row and the cash in one transaction, at one sync.
// The preference "totalMoney" is a copy of the cash, set after each commit; its file follows
// (without a sync of its own) at most once every kCopySeconds of play, and at once at the
// moments a player or another reader looks: the shift's end, a pause, the game going to the
// background, the end of a run. At launch the books win when the two disagree. Books that
// cannot be written now (locked by another
// program, read-only, disk full) never hold up a frame: bookings wait in order, are written as
// soon as the books take them, and those still waiting when the game ends are kept in
// "User.db.pending" beside the books and written at the next launch.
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
    struct Day {
        Date date;
        std::int64_t money = 0;
    };
    static constexpr int kStartingCash = 5000;  // the cash of a new store
    // The most the cash and a day's money reach either way (+ or -): every reader of the
    // books, JavaScript's numbers among them, reads them exactly. A booking that would go past
    // it adds only what fits (said once); a cash beyond it in the books or in "totalMoney" is
    // damage.
    static constexpr std::int64_t kMaxCash = (std::int64_t{1} << 53) - 1;
    static constexpr const char* kCashTable = "playerCash";
    static constexpr const char* kPendingFileName = "User.db.pending";
    // Frames between two attempts to write bookings that wait for the books.
    static constexpr unsigned kRetryTicks = 30;
    // The longest the file's copy of the cash lags behind the books while a shift goes on: a
    // burst of bookings is written once, and a shift's bookings in a handful of writes.
    static constexpr float kCopySeconds = 15.0f;

    static Date today();
    static Date dateOf(const std::tm& local);

    // Launch's part of the books: a fresh shared handler on the current writable folder; then,
    // in one transaction, the tables, today's row and, on a first launch, the store row and the
    // starting cash. A folder of an older version (cash only in the preferences) has its cash
    // taken into the books. Bookings kept from an earlier run are written. Returns true on a
    // first launch. Books that cannot be used now are taken up later, never as a first launch.
    static bool openBooks();
    // Writes what waits and keeps what still cannot be written beside the books, then closes
    // them. The end of a run.
    static void closeBooks();
    // Writes the copy of the cash into preferences.json now when the file is behind the books.
    static void writeCashCopy();

    // Makes sure today has a row: when none exists, adds it with money 0 and rolls the window
    // (drops the oldest day if it fell out of the month, else counts the new one). Returns
    // true when a row was added. This is what launch and the opening view do on a new day.
    static bool rollForToday();

    // Books money taken (positive) or a waste charge (negative) for today: into today's row
    // (adding the row and rolling the window when the newest day is not today) and into the
    // cash, one transaction. True when it is in the books on return; false when it waits for
    // the books (it is written, in order, as soon as they can be). With the log synced behind
    // (DBHandler::setLogSyncedBehind) it is durable when the sync that follows returns: the
    // durable listener says so, from the frame loop; otherwise it is durable on return.
    static bool book(int amount);
    // Tries to write the bookings that wait; true when none waits any more.
    static bool retryPending();
    // Money booked but not yet written to the books.
    static std::int64_t pendingAmount();
    static int pendingCount();
    static void forgetPending();  // tests
    // Called once for every booking as it becomes durable, in booking order.
    static void setDurableListener(std::function<void(int amount, const Date& day)> listener);
    // Waits for the disk until every booking in the books is durable, and tells the listener.
    static void settle();

    // Reads of the books as the screens show them (0 when missing), waiting bookings included.
    static std::int64_t cash();       // the player's accumulated cash
    static int dayCount();            // storeInfo count
    static int todaysMoney();         // money of today's row
    static Date newestDay();          // {0,0,0} when the ledger is empty
    static Date oldestDay();
    static Date openingDay();         // storeInfo's opening date
    static std::vector<Day> days();   // every ledger row, oldest first
    static std::int64_t moneyOn(const Date& day);  // 0 when the day has no row
};
