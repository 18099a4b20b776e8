#pragma once
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CashCopy.h"
#include "data/DataError.h"
#include "data/LedgerDate.h"
#include "data/PendingBookings.h"
#include "data/SaidOnce.h"
#include "gv/RefPtr.h"

class BooksSyncer;
class DBHandler;

// The store's books in User.db, the one truth for money: table gameInfo holds one row per
// day (oldest first, newest last, each with that day's money), storeInfo's row 1 counts them,
// and playerCash holds the player's accumulated cash in 64 bits. The window keeps about one
// month of days: adding a day drops the oldest one (by date) once it is older than the month
// that ends today; a day after today (a clock set back) is never dropped.
//
// A booking writes the day's row, the store row and the cash in one transaction, at one sync.
// The preference "totalMoney" is a copy of the cash (CashCopy), set after each commit; its file
// follows (without a sync of its own) at the moments a player or another reader looks: a
// launch, the shift's end, a pause, the game going to the background, the end of a run. Never
// during play: each rewrite of the file would hold up a frame while the disk takes it. At
// launch the books win when the two disagree. Books that
// cannot be written now (locked by another program, read-only, disk full) never hold up a
// frame: bookings wait in order (PendingBookings), are written as soon as the books take them,
// and those still waiting when the game ends are kept in "User.db.pending" beside the books and
// written at the next launch.
//
// The game's ledger is owned by its application (GameApp::ledger()); the floor and the screens
// reach it as Ledger::current(). It follows the current writable folder and today's date from
// gv::Clock, and does its timed work (the retry, telling of bookings made durable) from a frame
// hook of the director: once a frame, at the start of the schedules.
class Ledger {
public:
    using Date = LedgerDate;
    struct Day {
        Date date;
        std::int64_t money = 0;
    };
    // What became of a booking.
    enum class Booking {
        Stored,   // in the books on return (durable then, or once its sync behind returns)
        Waiting,  // the books cannot take it now: it waits, in order, and is written once they can
        Refused,  // the books are at their bound that way: nothing of it is booked, now or later
    };
    // What book() hands back: what became of the booking, and the books' figures right after
    // it as the screens show them, waiting bookings included.
    struct Receipt {
        Booking outcome = Booking::Stored;
        std::int64_t cash = 0;  // the player's cash
        int dayMoney = 0;       // the money of the booking's day (today)
    };

    static constexpr int kStartingCash = 5000;  // the cash of a new store
    static constexpr const char* kCashTable = "playerCash";
    // Frames between two attempts to write bookings that wait for the books.
    static constexpr unsigned kRetryTicks = 30;

    // The game's ledger from now on (until another one is made), with no books open yet.
    Ledger();
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // The ledger made last in this run that still lives: the application's in the game, a
    // test's own in a test. There must be one.
    static Ledger& current();
    static bool hasCurrent();  // false also outside any run (a reader of the file alone)

    static Date today();
    static Date dateOf(const std::tm& local);

    // The books' connection, on the current writable folder: opened when there is none or the
    // folder has changed since (each test's own folder gets its own User.db).
    DBHandler& store();
    // Closes the connection; the next use opens it again.
    void closeStore();

    // Launch's part of the books: a fresh connection on the current writable folder; then, in
    // one transaction, the tables, today's row and, on a first launch, the store row and the
    // starting cash. A folder of an older version (cash only in the preferences) has its cash
    // taken into the books. Bookings kept from an earlier run are written. Returns true on a
    // first launch. Books that cannot be used now are taken up later, never as a first launch.
    bool open();
    // Writes what waits and keeps what still cannot be written beside the books, then closes
    // them. The end of a run.
    void close();
    // Writes the copy of the cash into preferences.json now when the file is behind the books.
    void writeCashCopy();
    // The books as they stand, for a books file: every waiting booking written first (those the
    // books still cannot take are not in them: pendingCount() says how many), then the whole
    // database's bytes, its log read in. Nothing when the books cannot be read now, why in `why`.
    std::optional<std::string> wholeBooks(std::string& why);

    // Makes sure today has a row: when none exists, adds it with money 0 and rolls the window
    // (drops the oldest day if it is older than the month, else counts the new one). Returns
    // true when a row was added. This is what launch and the opening view do on a new day.
    bool rollForToday();

    // Books money taken (positive) or a waste charge (negative) for today: into today's row
    // (adding the row and rolling the window when the newest day is not today) and into the
    // cash, one transaction. Near the bounds only what fits is booked. With the log synced
    // behind (DBHandler::setLogSyncedBehind) a stored booking is durable when the sync that
    // follows returns: the durable listener says so, from the frame loop; otherwise it is
    // durable on return. A booking that waits is kept in "User.db.pending" on return and
    // written once the books take it.
    Receipt book(int amount);
    // Money booked but not yet written to the books.
    std::int64_t pendingAmount() const { return pending_.sum(); }
    int pendingCount() const { return static_cast<int>(pending_.count()); }
    // Called once for every booking as it becomes durable, in booking order.
    void setDurableListener(std::function<void(int amount, const Date& day)> listener);
    // Waits for the disk until every booking in the books is durable, and tells the listener.
    void settle();

    // Reads of the books as the screens show them (0 when missing), waiting bookings included;
    // a day's money never past the bounds.
    std::int64_t cash();       // the player's accumulated cash
    int dayCount();            // storeInfo count
    int todaysMoney();         // money of today's row, never past an int
    Date newestDay();          // {0,0,0} when the ledger is empty
    Date oldestDay();
    Date openingDay();         // storeInfo's opening date
    std::vector<Day> days();   // every ledger row, oldest first
    // Every calendar day of the month window ending on `last` (LedgerCalendar), oldest first,
    // each with the money of its row; a day without a row reads 0.
    std::vector<Day> monthEndingOn(const Date& last);
    std::int64_t moneyOn(const Date& day);  // 0 when the day has no row

private:
    enum class SetUp { Done, Failed, Renew };
    using Entry = PendingBookings::Entry;
    struct Unsynced {
        Entry booking;
        std::uint64_t mark = 0;
    };

    // The frame hook's work: what is due at this frame.
    void frame();
    // Makes `due` the frame `frames` from now (counted from the next one), unless it is due already.
    void arm(std::uint64_t& due, unsigned frames);
    void openStore();

    // Tries to write the bookings that wait; true when none waits any more.
    bool retryPending();
    // Sets up the books when needed and writes every waiting booking, all in one transaction.
    DataError writeBooks();
    DataError writeBooksNow();
    SetUp setUpStore(std::string& renewWhy, DataError& failure);
    DataError applyBooking(Entry& booking, std::int64_t& cash);
    void keepWaiting(const DataError& failure);
    void copyCash();
    int shownMoneyOn(const Date& day);
    std::optional<std::int64_t> rowMoney(const Date& day);
    void tellDurable();
    void settleSyncs();
    void tellWhenDurable(const std::deque<Entry>& written);

    gv::RefPtr<DBHandler> store_;
    PendingBookings pending_;
    CashCopy cashCopy_;
    std::unique_ptr<BooksSyncer> syncer_;
    std::uint64_t syncerOn_ = 0;  // DBHandler::generation() of the file it syncs; 0: none
    // With the log synced behind: bookings in the books whose sync has not returned yet, each
    // with the syncer's mark that makes it durable, oldest first.
    std::deque<Unsynced> unsynced_;
    std::uint64_t mark_ = 0;
    std::function<void(int, const Date&)> listener_;

    bool ready_ = false;        // the books of the connection `readyOn_` are set up for this run
    std::uint64_t readyOn_ = 0;  // DBHandler::generation() they were set up on; 0: none
    bool firstLaunch_ = false;
    std::int64_t cash_ = 0;      // the books' cash as last read or written
    std::optional<std::int64_t> carriedCash_;  // the cash of books kept aside, for their successor
    int newestWritten_ = 0;      // what the last booking written booked
    // A day's row as last read or written: it stands in while the books cannot be read.
    std::optional<Day> knownDay_;
    SaidOnce said_;

    std::uint64_t hook_ = 0;     // the director's frame hook, 0: none
    std::uint64_t frames_ = 0;   // frames the hook has run
    // The frame each piece of timed work is due at; 0: none.
    std::uint64_t retryDue_ = 0, acknowledgeDue_ = 0;
};
