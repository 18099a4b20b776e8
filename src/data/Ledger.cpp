#include "data/Ledger.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/BooksShape.h"
#include "data/BooksSyncer.h"
#include "data/DBHandler.h"
#include "data/LedgerCalendar.h"
#include "data/MoneyBound.h"
#include "gv/Clock.h"
#include "gv/Director.h"
#include "gv/EngineContext.h"
#include "gv/Log.h"

namespace {

using Date = Ledger::Date;
using Fault = SaidOnce::Fault;

// Statements of the books. Values are always bound; each text is prepared once.
constexpr const char* kCreateGameInfo =
    "create table gameInfo(ID integer primary key autoincrement, month integer, day integer, money integer, "
    "year integer)";
constexpr const char* kCreateStoreInfo =
    "create table storeInfo(ID integer primary key autoincrement, openMonth integer, openDay integer, count integer, "
    "openYear integer)";
// Our own table beside the ones other programs read: the cash in 64 bits and the token of the
// last batch of a pending file whose bookings were written (so a file left behind is not
// written twice).
constexpr const char* kCreateCash =
    "create table playerCash(ID integer primary key, cash integer not null, pendingToken integer not null default 0)";
constexpr const char* kInsertDay = "insert into gameInfo (month, day, money, year) values(?1,?2,?3,?4)";
constexpr const char* kInsertStore =
    "insert into storeInfo (openMonth, openDay, count, openYear) values(?1,?2,?3,?4)";
constexpr const char* kInsertCash = "insert into playerCash (ID, cash) values(1, ?1)";
constexpr const char* kSelectDay = "select ID, money from gameInfo where (year=?1 and month=?2 and day=?3)";
constexpr const char* kUpdateDayMoney = "update gameInfo set money=?1 where ID=?2";
constexpr const char* kSelectCount = "select count from storeInfo where ID=1";
constexpr const char* kSelectOldest = "select month, day, year from gameInfo order by year, month, day, ID limit 1";
constexpr const char* kDeleteDay = "delete from gameInfo where month=?1 and day=?2 and year=?3";
constexpr const char* kUpdateCount = "update storeInfo set count=?1 where ID=1";
constexpr const char* kCountDays = "select count(*) from gameInfo";
constexpr const char* kSelectCash = "select cash, pendingToken from playerCash where ID=1";
constexpr const char* kSetCash = "update playerCash set cash=?1 where ID=1";
constexpr const char* kSetToken = "update playerCash set pendingToken=?1 where ID=1";
constexpr const char* kSelectDays = "select month, day, money, year from gameInfo order by ID";
constexpr const char* kSelectStore = "select openMonth, openDay, count, openYear from storeInfo where ID=1";

DataError run(BoundStatement&& s) {
    const int rc = s.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? DataError{} : DataError::ofSqlite(rc);
}

DataError run(DBHandler& h, const char* sql) {
    const int rc = h.execute(sql);
    return rc == SQLITE_OK ? DataError{} : DataError::ofSqlite(rc);
}

BoundStatement& bindDate(BoundStatement& s, const Date& d) {
    return s.bind(1, std::int64_t{d.year}).bind(2, std::int64_t{d.month}).bind(3, std::int64_t{d.day});
}

// Holds the write lock for a group of statements, so a booking or a roll is stored whole or
// not at all.
class WriteTransaction {
public:
    // Its two statements are prepared once and kept: a shift begins and commits dozens.
    explicit WriteTransaction(DBHandler& h) : h_(h) {
        failure_ = h_.isOpen() ? run(h_.statement("BEGIN IMMEDIATE")) : DataError::ofSqlite(SQLITE_CANTOPEN);
        open_ = !failure_;
    }
    ~WriteTransaction() { rollback(); }
    // Why it could not begin, or no failure.
    const DataError& failure() const { return failure_; }
    DataError commit() {
        if (!open_) return failure_;
        if (DataError e = run(h_.statement("COMMIT"))) return e;  // rolled back below
        open_ = false;
        return {};
    }
    void rollback() {
        if (open_) h_.execute("ROLLBACK");
        open_ = false;
    }

private:
    DBHandler& h_;
    DataError failure_;
    bool open_ = false;
};

std::optional<Date> endDay(DBHandler& h, const char* sql) {
    BoundStatement s = h.statement(sql);
    if (!s.nextRow()) return std::nullopt;
    return Date{s.int32(2), s.int32(0), s.int32(1)};
}

// Adds the day's row with `money` and moves the window on: the oldest day goes when it is older
// than the month that ends today, otherwise the count grows by one. A day after today (the
// clock was set back) is never older: it stays, and counts again once the clock comes back.
// Inside a write transaction.
DataError addDayAndRoll(DBHandler& h, const Date& day, std::int64_t money) {
    if (DataError e = run(std::move(h.statement(kInsertDay)
                                        .bind(1, std::int64_t{day.month})
                                        .bind(2, std::int64_t{day.day})
                                        .bind(3, money)
                                        .bind(4, std::int64_t{day.year}))))
        return e;
    std::int64_t count = 0;
    {
        BoundStatement s = h.statement(kSelectCount);
        if (s.nextRow()) count = MoneyBound::clamp(s.int64(0));
    }
    const Date today = Ledger::today();
    const Date oldest = endDay(h, kSelectOldest).value_or(today);
    if (oldest < today && !LedgerCalendar::isTheSameMonth(today, oldest))
        return run(std::move(h.statement(kDeleteDay)
                                 .bind(1, std::int64_t{oldest.month})
                                 .bind(2, std::int64_t{oldest.day})
                                 .bind(3, std::int64_t{oldest.year})));
    return run(std::move(h.statement(kUpdateCount).bind(1, count + 1)));
}

// The part of `amount` that keeps `total` within the books' bounds (all of it but near them).
std::int64_t fitting(std::int64_t total, std::int64_t amount) {
    const std::int64_t t = MoneyBound::clamp(total);
    return amount > 0 ? std::min(amount, MoneyBound::kMost - t) : std::max(amount, -MoneyBound::kMost - t);
}

// The cash of a kSelectCash row, when it is a whole number within the bounds; anything else
// there (a REAL left by an overflow, a number past the bounds) is damage.
std::optional<std::int64_t> cashOf(const BoundStatement& s) {
    if (!s.isInteger(0)) return std::nullopt;
    const std::int64_t cash = s.int64(0);
    return MoneyBound::contains(cash) ? std::optional<std::int64_t>(cash) : std::nullopt;
}

// Creates the books' tables in an open transaction: the store opened today with today's row
// and `cash`.
DataError createStore(DBHandler& h, const Date& today, std::int64_t cash) {
    if (!h.isTableExisted("gameInfo"))
        if (DataError e = run(h, kCreateGameInfo)) return e;
    if (DataError e = run(h, kCreateStoreInfo)) return e;
    if (DataError e = run(h, kCreateCash)) return e;
    std::int64_t rows = 0;
    {
        BoundStatement s = h.statement(kCountDays);
        if (s.nextRow()) rows = s.int64(0);
    }
    if (rows == 0)
        if (DataError e = run(std::move(h.statement(kInsertDay)
                                            .bind(1, std::int64_t{today.month})
                                            .bind(2, std::int64_t{today.day})
                                            .bind(3, std::int64_t{0})
                                            .bind(4, std::int64_t{today.year}))))
            return e;
    if (DataError e = run(std::move(h.statement(kInsertStore)
                                        .bind(1, std::int64_t{today.month})
                                        .bind(2, std::int64_t{today.day})
                                        .bind(3, rows > 0 ? rows : 1)
                                        .bind(4, std::int64_t{today.year}))))
        return e;
    return run(std::move(h.statement(kInsertCash).bind(1, cash)));
}

int clampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

bool usable(const DBHandler& h) {
    return h.isOpen() && h.fileState() != DBHandler::FileState::Unavailable &&
           h.fileState() != DBHandler::FileState::ReadOnly;
}

}  // namespace

namespace {

struct LedgerRun : gv::EngineContext::RunState {
    Ledger* current = nullptr;
};

Ledger*& currentLedger() { return gv::EngineContext::current().runState<LedgerRun>().current; }

}  // namespace

Ledger::Ledger() { currentLedger() = this; }

Ledger::~Ledger() {
    if (hook_ != 0) gv::Director::instance().removeFrameHook(hook_);
    if (currentLedger() == this) currentLedger() = nullptr;
}

Ledger& Ledger::current() {
    Ledger* ledger = currentLedger();
    if (!ledger) {
        gv::log("the game's books were used before its ledger was made");
        std::abort();
    }
    return *ledger;
}

bool Ledger::hasCurrent() { return gv::EngineContext::exists() && currentLedger() != nullptr; }

Date Ledger::dateOf(const std::tm& local) { return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}; }

Date Ledger::today() { return dateOf(gv::Clock::instance().localNow()); }

// --- the connection and the frame ------------------------------------------------------------

DBHandler& Ledger::store() {
    if (store_ && store_->path() != DBHandler::currentPath()) {
        closeStore();
        knownDay_.reset();  // another folder's books
    }
    if (!store_) openStore();
    return *store_;
}

void Ledger::openStore() {
    closeStore();
    gv::RefPtr<DBHandler> handler(new DBHandler());
    handler->release();  // the RefPtr holds the one reference
    store_ = handler;
    store_->open();
}

void Ledger::closeStore() {
    store_ = nullptr;
    // What was set up, synced or due on that connection is done with it.
    readyOn_ = 0;
    syncerOn_ = 0;
    retryDue_ = acknowledgeDue_ = 0;
}

void Ledger::arm(std::uint64_t& due, unsigned frames) {
    gv::Director& director = gv::Director::instance();
    if (!director.hasFrameHook(hook_)) {
        // The hook is not there yet, or the end of a run (Director::endRun) dropped it and with
        // it everything that was due.
        retryDue_ = acknowledgeDue_ = 0;
        hook_ = director.addFrameHook([this] { frame(); });
    }
    if (due == 0) due = frames_ + std::max(frames, 1u);
}

void Ledger::frame() {
    ++frames_;
    // Each is due again (or not at all) before it runs, as a node's schedule is.
    if (retryDue_ != 0 && frames_ >= retryDue_) {
        retryDue_ = frames_ + kRetryTicks;
        retryPending();
    }
    if (acknowledgeDue_ != 0 && frames_ >= acknowledgeDue_) {
        acknowledgeDue_ = frames_ + 1;
        tellDurable();
    }
}

// --- syncs behind -----------------------------------------------------------------------------

// Tells the listener of every booking whose sync has returned, in booking order.
void Ledger::tellDurable() {
    if (!syncer_) return;
    if (const std::string failure = syncer_->takeFailure(); !failure.empty()) {
        if (said_.first(Fault::SyncFailed))
            gv::log("the books' log %s cannot be made durable now (%s): the bookings since are said stored once it "
                    "can",
                    store_ ? store_->logPath().c_str() : "", failure.c_str());
        syncer_->request(mark_);  // tried again
    }
    const std::uint64_t durable = syncer_->durable();
    while (!unsynced_.empty() && unsynced_.front().mark <= durable) {
        const Entry w = unsynced_.front().booking;
        unsynced_.pop_front();
        if (listener_) listener_(w.amount, w.day);
    }
    if (unsynced_.empty()) acknowledgeDue_ = 0;
}

// Waits for the syncs asked for and tells of every booking they made durable. What a failing
// disk never makes durable is said, not told as stored.
void Ledger::settleSyncs() {
    if (!syncer_) return;
    std::string error;
    if (!syncer_->drain(error)) {
        syncer_->request(mark_);  // once more: a passing failure need not keep a booking back
        if (!syncer_->drain(error) && !unsynced_.empty())
            gv::log("%zu bookings are in the books but their log could not be made durable (%s)", unsynced_.size(),
                    error.c_str());
    }
    tellDurable();
    unsynced_.clear();
}

// Bookings just committed into a log that is synced behind: durable once the syncer's next
// sync returns, and told then, from the frame loop.
void Ledger::tellWhenDurable(const std::deque<Entry>& written) {
    DBHandler& h = *store_;
    if (!syncer_ || syncerOn_ != h.generation()) {
        settleSyncs();
        syncer_ = std::make_unique<BooksSyncer>(h.logPath());
        syncerOn_ = h.generation();
    }
    if (!syncer_->ok()) {
        // The log cannot be opened beside SQLite: sync it now through SQLite's own handle of it
        // (a checkpoint would not sync it while another reader holds the frames back).
        sqlite3_file* log = nullptr;
        int rc = sqlite3_file_control(h.getDB(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
        if (rc == SQLITE_OK) rc = log && log->pMethods ? log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) : SQLITE_IOERR;
        if (rc != SQLITE_OK) {
            gv::log("%zu bookings are in the books but their log could not be made durable (%s)", written.size(),
                    sqlite3_errstr(rc));
            return;
        }
        if (listener_)
            for (const Entry& w : written) listener_(w.amount, w.day);
        return;
    }
    ++mark_;
    for (const Entry& w : written) unsynced_.push_back({w, mark_});
    syncer_->request(mark_);
    arm(acknowledgeDue_, 1);
}

// --- writing the books ------------------------------------------------------------------------

// Puts one booking into the books: its day's row wherever it stands (after the clock was set
// back and forward again it need not be the newest, and a second row for the same day would
// split its money), or a new row rolling the window; and `cash`, which the caller writes. Near
// the bounds only what fits of the amount is booked, and the booking keeps that amount.
DataError Ledger::applyBooking(Entry& b, std::int64_t& cash) {
    DBHandler& h = *store_;
    std::optional<std::int64_t> rowId;
    std::int64_t money = 0;
    {
        BoundStatement s = h.statement(kSelectDay);
        bindDate(s, b.day);
        if (s.nextRow()) {
            rowId = s.int64(0);
            money = s.int64(1);
        }
    }
    const std::int64_t fits = fitting(money, fitting(cash, b.amount));
    if (fits != b.amount && said_.first(Fault::CashBound))
        gv::log("a booking of %d would take the cash %lld or the day's money %lld past %lld, the most the books %s "
                "keep: %lld of it is booked, and what goes past the bound is not",
                b.amount, static_cast<long long>(cash), static_cast<long long>(money),
                static_cast<long long>(b.amount > 0 ? MoneyBound::kMost : -MoneyBound::kMost), h.path().c_str(),
                static_cast<long long>(fits));
    b.amount = static_cast<int>(fits);
    if (DataError e = rowId ? run(std::move(h.statement(kUpdateDayMoney).bind(1, money + fits).bind(2, *rowId)))
                            : addDayAndRoll(h, b.day, fits))
        return e;
    cash += fits;
    knownDay_ = Day{b.day, money + fits};
    return {};
}

// The books' shape at launch, inside an open transaction. Renew: the file holds no usable books
// while the player's cash is known elsewhere; it is to be kept aside and new books started.
Ledger::SetUp Ledger::setUpStore(std::string& renewWhy, DataError& failure) {
    DBHandler& h = *store_;
    const Date now = today();
    const bool ledger = h.isTableExisted("gameInfo"), store = h.isTableExisted("storeInfo"),
               cashTable = h.isTableExisted(kCashTable);
    const std::optional<std::int64_t> prefsCash = CashCopy::preferencesCash();
    if (!h.logDamage().empty()) {
        renewWhy = h.logDamage();
        return SetUp::Renew;
    }
    if (ledger && store) {
        renewWhy = BooksShape::numbersFault(h.getDB());
        if (!renewWhy.empty()) return SetUp::Renew;
    }
    if (ledger && store && cashTable) {
        BoundStatement s = h.statement(kSelectCash);
        if (!s.nextRow()) {
            renewWhy = "table playerCash is empty";
            return SetUp::Renew;
        }
        const std::optional<std::int64_t> cash = cashOf(s);
        if (!cash) {
            renewWhy = "table playerCash holds the cash " + s.text(0) + ", not a whole number within " +
                       std::to_string(MoneyBound::kMost) + " either way";
            return SetUp::Renew;
        }
        cash_ = *cash;
        // The bookings of a pending file these books have taken in already are not written again.
        pending_.heldByTheBooks(static_cast<std::uint64_t>(s.int64(1)));
        return SetUp::Done;
    }
    if (ledger && store) {
        // Books of the earlier version: the cash lived only in the preferences.
        const std::int64_t cash = prefsCash.value_or(kStartingCash);
        if ((failure = run(h, kCreateCash)) || (failure = run(std::move(h.statement(kInsertCash).bind(1, cash)))))
            return SetUp::Failed;
        if (prefsCash)
            gv::log("the cash %lld of preferences.json is taken into the books %s", static_cast<long long>(cash),
                    h.path().c_str());
        else
            gv::log("the books %s had no cash and preferences.json none either; the cash starts at %d",
                    h.path().c_str(), kStartingCash);
        cash_ = cash;
        return SetUp::Done;
    }
    const bool nothing = !ledger && !store && !cashTable;
    if (nothing && !prefsCash && !h.replacedDamagedStore() && h.fileState() != DBHandler::FileState::ReadOnly) {
        if ((failure = createStore(h, now, kStartingCash))) return SetUp::Failed;
        cash_ = kStartingCash;
        firstLaunch_ = true;
        return SetUp::Done;
    }
    if (nothing && (h.replacedDamagedStore() || h.fileState() == DBHandler::FileState::New)) {
        // New books in place of lost or damaged ones: the cash known elsewhere goes on.
        const std::int64_t cash = carriedCash_.value_or(prefsCash.value_or(kStartingCash));
        if ((failure = createStore(h, now, cash))) return SetUp::Failed;
        if (!h.replacedDamagedStore())
            gv::log("the books %s are missing while preferences.json holds the cash %lld; new books keep that cash",
                    h.path().c_str(), static_cast<long long>(cash));
        cash_ = cash;
        return SetUp::Done;
    }
    renewWhy = nothing ? "it holds no books" : !store ? "table storeInfo is missing" : !ledger ? "table gameInfo is missing"
                                                                                               : "table playerCash is missing";
    return SetUp::Renew;
}

DataError Ledger::writeBooksNow() {
    DBHandler& h = store();
    if (ready_ && readyOn_ != h.generation()) ready_ = false;  // another file since: set it up
    if (!usable(h)) {
        if (ready_) return DataError::ofSqlite(h.lastResult());  // written when the file is opened again (next launch)
        h.open();
        if (!usable(h)) return DataError::ofSqlite(h.lastResult());
    }
    if (h.isEmptyFile()) {
        // No books yet: a first launch (perhaps one killed before it wrote anything), or books
        // that were lost while the preferences still know the cash.
        const bool none = h.fileState() == DBHandler::FileState::New;  // no file was there
        if (!CashCopy::preferencesCash() && h.fileState() != DBHandler::FileState::ReadOnly) {
            const Date now = today();
            if (DataError e = h.createInPlace([&](DBHandler& made) { return createStore(made, now, kStartingCash); }))
                return e;
            firstLaunch_ = true;
        } else if (!none) {
            if (!h.setAsideAndRenew("it holds no books", "new books keep the cash of preferences.json"))
                return DataError::ofSqlite(h.lastResult());
        } else {
            h.useWriteAheadLog();
        }
    }
    DataError failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        WriteTransaction txn(h);
        if (txn.failure()) return txn.failure();
        if (!ready_) {
            std::string why;
            const SetUp done = setUpStore(why, failure);
            if (done == SetUp::Failed) return failure;
            if (done == SetUp::Renew) {
                txn.rollback();
                // The cash goes on in the new books: from the old books' own cash table when
                // it can still be read, else from the preferences. Books whose log lost frames
                // hold less than they took in: the higher of the two copies goes on then.
                const std::optional<std::int64_t> prefsCash = CashCopy::preferencesCash();
                std::optional<std::int64_t> cash = prefsCash;
                if (h.isTableExisted(kCashTable)) {
                    BoundStatement s = h.statement(kSelectCash);
                    if (s.nextRow())
                        if (const std::optional<std::int64_t> kept = cashOf(s))
                            cash = h.logDamage().empty() || !prefsCash ? *kept : std::max(*kept, *prefsCash);
                }
                carriedCash_ = cash;
                if (!h.setAsideAndRenew(why, "new books keep the cash " + std::to_string(cash.value_or(kStartingCash))))
                    return DataError::ofSqlite(h.lastResult());
                continue;  // set up the new file
            }
            if (h.isTableExisted("storeInfo") && !firstLaunch_) {
                // Today's row, rolling the window, on every launch after the first.
                const Date now = today();
                bool hasToday = false;
                {
                    BoundStatement s = h.statement(kSelectDay);
                    bindDate(s, now);
                    hasToday = s.nextRow();
                }
                if (!hasToday)
                    if ((failure = addDayAndRoll(h, now, 0))) return failure;
            }
        }
        // The cash is written as a whole number computed here: SQLite's own sum would turn
        // into a REAL past 64 bits.
        std::int64_t cash = cash_;
        {
            BoundStatement s = h.statement(kSelectCash);
            if (s.nextRow()) cash = cashOf(s).value_or(cash_);
        }
        for (Entry& w : pending_.entries())
            if ((failure = applyBooking(w, cash))) return failure;
        if (!pending_.empty())
            if ((failure = run(std::move(h.statement(kSetCash).bind(1, cash))))) return failure;
        if (const std::uint64_t token = pending_.lastToken(); token != 0)
            if ((failure = run(std::move(h.statement(kSetToken).bind(1, static_cast<std::int64_t>(token))))))
                return failure;
        if ((failure = txn.commit())) return failure;
        const bool wasReady = ready_;
        ready_ = true;
        readyOn_ = h.generation();
        cash_ = cash;
        const std::deque<Entry> written = pending_.takeWritten();
        if (said_.forget(Fault::Waiting)) gv::log("the bookings that waited are now in the books %s", h.path().c_str());
        if (wasReady || !written.empty()) copyCash();
        if (!written.empty()) newestWritten_ = written.back().amount;
        if (h.logSyncedBehind()) {
            if (!written.empty()) tellWhenDurable(written);
        } else if (listener_) {
            for (const Entry& w : written) listener_(w.amount, w.day);
        }
        return {};
    }
    return failure ? failure : DataError::ofSqlite(SQLITE_OK);
}

// On a full disk the log, which may hold most of what the books take up, is first folded into
// the file and cut back, and the write tried again.
DataError Ledger::writeBooks() {
    const DataError failure = writeBooksNow();
    if (!failure) return {};
    DBHandler& h = store();
    if (failure.sqliteCode() != SQLITE_FULL || !usable(h)) return failure;
    h.keepLogSmall();
    const int rc = h.truncateLog();
    if (said_.first(Fault::LogFolded))
        gv::log("the disk under the books %s is full: their log %s folded into them to make room", h.path().c_str(),
                rc == SQLITE_OK ? "was" : (std::string("could not be (") + sqlite3_errstr(rc) + ")").c_str());
    return rc == SQLITE_OK ? writeBooksNow() : failure;
}

// "totalMoney" follows the books' cash, waiting bookings included; its file follows when a
// reader looks (writeCashCopy).
void Ledger::copyCash() { cashCopy_.set(cash_ + pending_.sum()); }

// A booking that could not be written now: said once, kept durably beside the books, and
// tried again from the frame loop.
void Ledger::keepWaiting(const DataError& failure) {
    DBHandler& h = store();
    if (said_.first(Fault::Waiting)) {
        const int rc =
            (h.isOpen() && h.fileState() != DBHandler::FileState::Unavailable ? failure.sqliteCode() : h.lastResult()) &
            0xff;
        const std::string why = h.fileState() == DBHandler::FileState::ReadOnly ? "are read-only"
                                : rc == SQLITE_BUSY || rc == SQLITE_LOCKED      ? "are locked by another program"
                                : rc == SQLITE_FULL                              ? "cannot grow (the disk is full)"
                                : std::string("cannot be written now (") + sqlite3_errstr(rc) + ")";
        gv::log("bookings are waiting: the books %s %s; they are written as soon as the books take them",
                h.path().c_str(), why.c_str());
    }
    DataError notKept = pending_.keep();
    // On a full disk the log may hold the room of the writes that just failed: the bookings'
    // own file comes first, so the log is cut back to make room for it.
    if (notKept.systemError() == ENOSPC && usable(h) && h.truncateLog() == SQLITE_OK) notKept = pending_.keep();
    if (notKept && said_.first(Fault::PendingNotKept))
        gv::log("bookings waiting for the books cannot be kept in %s either: %s", pending_.path().c_str(),
                notKept.reason().c_str());
    arm(retryDue_, kRetryTicks);
}

// --- the ledger's operations --------------------------------------------------------------------

bool Ledger::open() {
    settleSyncs();
    syncer_.reset();
    said_.forget(Fault::SyncFailed);
    said_.forget(Fault::Waiting);
    said_.forget(Fault::CashBound);
    said_.forget(Fault::LogFolded);
    ready_ = false;
    firstLaunch_ = false;
    pending_.clear();
    carriedCash_.reset();
    knownDay_.reset();
    CashCopy::setAsideMistyped();
    // Before anything of this run could wait: bookings kept by an earlier run come first.
    pending_.load(today());
    openStore();
    const std::optional<std::int64_t> prefsCash = CashCopy::preferencesCash();
    cash_ = prefsCash.value_or(0);
    if (const DataError failure = writeBooks()) {
        // Not a first launch: the books are there but cannot be used now. The preferences'
        // copy of the cash stands in until they can.
        if (!pending_.empty()) keepWaiting(failure);
        else arm(retryDue_, kRetryTicks);
        return false;
    }
    if (prefsCash && *prefsCash != cash_)
        gv::log("\"totalMoney\" in preferences.json was %lld, the books %s hold %lld: the books win",
                static_cast<long long>(*prefsCash), store().path().c_str(), static_cast<long long>(cash_));
    copyCash();
    settleSyncs();  // what launch wrote (bookings kept by an earlier run) is told within the launch
    return firstLaunch_;
}

void Ledger::close() {
    if (!pending_.empty()) writeBooks();
    settleSyncs();
    syncer_.reset();
    // The books are closed before what still waits is kept beside them: their log and its index
    // go with them, which on a full disk is the room the pending file needs.
    closeStore();
    if (!pending_.empty()) {
        const DataError notKept = pending_.keep();
        if (!notKept)
            gv::log("%zu bookings (%lld in all) wait in %s for the next launch", pending_.count(),
                    static_cast<long long>(pending_.sum()), pending_.path().c_str());
        else
            gv::log("%zu bookings (%lld in all) could not be written to the books or kept beside them: %s",
                    pending_.count(), static_cast<long long>(pending_.sum()), notKept.reason().c_str());
    }
    writeCashCopy();
    pending_.clear();
    ready_ = false;
}

void Ledger::writeCashCopy() {
    cashCopy_.write();  // nothing is written when the file holds the copy
}

std::optional<std::string> Ledger::wholeBooks(std::string& why) {
    if (!pending_.empty()) retryPending();
    settleSyncs();
    DBHandler& h = store();
    if (!h.isOpen() || h.fileState() == DBHandler::FileState::Unavailable) {
        why = "the books " + h.path() + " cannot be read now (" + sqlite3_errstr(h.lastResult()) + ")";
        return std::nullopt;
    }
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(h.getDB(), "main", &size, 0);
    if (!bytes) {
        why = "the books " + h.path() + " cannot be read now (" + sqlite3_errmsg(h.getDB()) + ")";
        return std::nullopt;
    }
    std::string books(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return books;
}

bool Ledger::rollForToday() {
    DBHandler& h = store();
    const Date now = today();
    {
        BoundStatement s = h.statement(kSelectDay);
        bindDate(s, now);
        if (s.step() != SQLITE_DONE) return false;  // today has its row (or the ledger cannot be read)
    }
    WriteTransaction txn(h);
    if (txn.failure() || addDayAndRoll(h, now, 0)) return false;
    return !txn.commit();
}

Ledger::Receipt Ledger::book(int amount) {
    const Date day = today();
    pending_.add(amount, day);
    if (const DataError failure = writeBooks()) {
        keepWaiting(failure);
        return {Booking::Waiting, cash(), shownMoneyOn(day)};
    }
    tellDurable();
    // Written with every booking that waited before it, this one last: its day's row is as
    // the last write left it.
    const Booking outcome = newestWritten_ == 0 && amount != 0 ? Booking::Refused : Booking::Stored;
    const int dayMoney = knownDay_ && knownDay_->date == day ? clampToInt(knownDay_->money + pending_.sumOn(day))
                                                             : shownMoneyOn(day);
    return {outcome, cash(), dayMoney};
}

bool Ledger::retryPending() {
    if (ready_ && pending_.empty()) {
        retryDue_ = 0;
        return true;
    }
    const bool done = !writeBooks();
    if (done) retryDue_ = 0;
    return done;
}

void Ledger::settle() { settleSyncs(); }

void Ledger::setDurableListener(std::function<void(int, const Date&)> listener) { listener_ = std::move(listener); }

// --- reads ------------------------------------------------------------------------------------

std::int64_t Ledger::cash() {
    DBHandler& h = store();
    if (!ready_ && h.isOpen() && h.isTableExisted(kCashTable)) {
        BoundStatement s = h.statement(kSelectCash);
        if (s.nextRow())
            if (const std::optional<std::int64_t> kept = cashOf(s)) return *kept + pending_.sum();
    }
    return cash_ + pending_.sum();
}

int Ledger::dayCount() {
    BoundStatement s = store().statement(kSelectStore);
    return s.nextRow() ? s.int32(2) : 0;
}

int Ledger::todaysMoney() { return shownMoneyOn(today()); }

int Ledger::shownMoneyOn(const Date& day) {
    std::optional<std::int64_t> money = rowMoney(day);
    if (money) knownDay_ = Day{day, *money};
    else if (knownDay_ && knownDay_->date == day) money = knownDay_->money;
    return clampToInt(money.value_or(0) + pending_.sumOn(day));
}

// The money of the day's row (0 when it has none); nothing when the books cannot be read now.
std::optional<std::int64_t> Ledger::rowMoney(const Date& day) {
    DBHandler& h = store();
    if (!h.isOpen() || h.fileState() == DBHandler::FileState::Unavailable) return std::nullopt;
    BoundStatement s = h.statement(kSelectDay);
    bindDate(s, day);
    const int rc = s.step();
    if (rc == SQLITE_ROW) return MoneyBound::clamp(s.int64(1));
    return rc == SQLITE_DONE ? std::optional<std::int64_t>(0) : std::nullopt;
}

Date Ledger::newestDay() {
    const int n = dayCount();
    const std::vector<Day> all = days();
    return n >= 1 && n <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(n - 1)].date : Date{};
}

Date Ledger::oldestDay() {
    const std::vector<Day> all = days();
    return all.empty() ? Date{} : all.front().date;
}

Date Ledger::openingDay() {
    BoundStatement s = store().statement(kSelectStore);
    return s.nextRow() ? Date{s.int32(3), s.int32(0), s.int32(1)} : Date{};
}

std::vector<Ledger::Day> Ledger::days() {
    std::vector<Day> out;
    BoundStatement s = store().statement(kSelectDays);
    while (s.nextRow()) out.push_back({{s.int32(3), s.int32(0), s.int32(1)}, MoneyBound::clamp(s.int64(2))});
    return out;
}

std::vector<Ledger::Day> Ledger::monthEndingOn(const Date& last) {
    const std::vector<Day> rows = days();
    std::vector<Day> out;
    for (const Date& date : LedgerCalendar::monthEndingOn(last)) {
        // Each day has one row; were there more, the first one stands, as every read of a day does.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Day& r) { return r.date == date; });
        out.push_back({date, row == rows.end() ? 0 : row->money});
    }
    return out;
}

std::int64_t Ledger::moneyOn(const Date& day) {
    BoundStatement s = store().statement(kSelectDay);
    bindDate(s, day);
    return s.nextRow() ? MoneyBound::clamp(s.int64(1)) : 0;
}
