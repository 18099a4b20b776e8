#include "data/DailyLedger.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/MonthWindow.h"
#include "data/BooksSyncer.h"
#include "data/DBHandler.h"
#include "data/PreferenceKeys.h"
#include "gv/Clock.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/PreferenceStore.h"

namespace {

using Date = DailyLedger::Date;

struct Booking {
    int amount = 0;
    Date day;
};

// Everything the books keep in memory between calls; one per process, main thread only.
struct Books {
    std::deque<Booking> waiting;          // not yet in the books, oldest first
    bool ready = false;                   // the books of handler `readyOn` are set up for this run
    std::uint64_t readyOn = 0;            // DBHandler::generation() they were set up on
    bool firstLaunch = false;
    std::int64_t cash = 0;                // the books' cash as last read or written
    std::uint64_t pendingToken = 0;       // token of the pending file that holds `waiting`, 0: none
    std::size_t pendingHolds = 0;         // how many of `waiting` (from the front) that file holds
    bool pendingLoaded = false;           // the pending file of an earlier run was read
    bool saidWaiting = false;
    bool saidCopyCapped = false;
    bool saidCashBound = false;
    bool saidLogTruncated = false;
    std::optional<std::int64_t> carriedCash;  // the cash of books kept aside, for their successor
    std::function<void(int, const Date&)> listener;
    // With the log synced behind: bookings in the books whose sync has not returned yet, each
    // with the syncer's mark that makes it durable, oldest first.
    struct Unsynced {
        Booking booking;
        std::uint64_t mark = 0;
    };
    std::deque<Unsynced> unsynced;
    std::uint64_t mark = 0;
    std::unique_ptr<BooksSyncer> syncer;
    std::uint64_t syncerOn = 0;  // DBHandler::generation() of the file it syncs
    bool saidSyncFailed = false;
};

Books& books() {
    static Books b;
    return b;
}

DBHandler& db() { return *DBHandler::sharedDBHandler(); }

// Statements of the books. Values are always bound; each text is prepared once.
constexpr const char* kCreateGameInfo =
    "create table gameInfo(ID integer primary key autoincrement, month integer, day integer, money integer, "
    "year integer)";
constexpr const char* kCreateStoreInfo =
    "create table storeInfo(ID integer primary key autoincrement, openMonth integer, openDay integer, count integer, "
    "openYear integer)";
// Our own table beside the ones other programs read: the cash in 64 bits and the token of
// the last pending file whose bookings were written (so a file left behind is not written twice).
constexpr const char* kCreateCash =
    "create table playerCash(ID integer primary key, cash integer not null, pendingToken integer not null default 0)";
constexpr const char* kInsertDay = "insert into gameInfo (month, day, money, year) values(?1,?2,?3,?4)";
constexpr const char* kInsertStore =
    "insert into storeInfo (openMonth, openDay, count, openYear) values(?1,?2,?3,?4)";
constexpr const char* kInsertCash = "insert into playerCash (ID, cash) values(1, ?1)";
constexpr const char* kSelectDay = "select ID, money from gameInfo where (year=?1 and month=?2 and day=?3)";
constexpr const char* kUpdateDayMoney = "update gameInfo set money=?1 where ID=?2";
constexpr const char* kSelectCount = "select count from storeInfo where ID=1";
constexpr const char* kSelectOldest = "select month, day, year from gameInfo order by ID limit 1";
constexpr const char* kDeleteDay = "delete from gameInfo where month=?1 and day=?2 and year=?3";
constexpr const char* kUpdateCount = "update storeInfo set count=?1 where ID=1";
constexpr const char* kCountDays = "select count(*) from gameInfo";
constexpr const char* kSelectCash = "select cash, pendingToken from playerCash where ID=1";
constexpr const char* kSetCash = "update playerCash set cash=?1 where ID=1";
constexpr const char* kSetToken = "update playerCash set pendingToken=?1 where ID=1";
constexpr const char* kSelectDays = "select month, day, money, year from gameInfo order by ID";
constexpr const char* kSelectStore = "select openMonth, openDay, count, openYear from storeInfo where ID=1";

// The code of the last statement of the books that failed, for the line that says why.
int gLastFailure = SQLITE_OK;

bool failed(int rc) {
    gLastFailure = rc;
    return false;
}

bool run(BoundStatement&& s) {
    const int rc = s.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW || failed(rc);
}

// Holds the write lock for a group of statements, so a booking or a roll is stored whole or
// not at all.
class WriteTransaction {
public:
    WriteTransaction() {
        const int rc = db().isOpen() ? db().execute("BEGIN IMMEDIATE") : SQLITE_CANTOPEN;
        open_ = rc == SQLITE_OK || failed(rc);
    }
    ~WriteTransaction() { rollback(); }
    bool isOpen() const { return open_; }
    bool commit() {
        if (!open_) return false;
        if (const int rc = db().execute("COMMIT"); rc != SQLITE_OK) return failed(rc);  // rolled back below
        open_ = false;
        return true;
    }
    void rollback() {
        if (open_) db().execute("ROLLBACK");
        open_ = false;
    }

private:
    bool open_ = false;
};

std::optional<Date> endDay(const char* sql) {
    BoundStatement s = db().statement(sql);
    if (!s.nextRow()) return std::nullopt;
    return Date{s.int32(2), s.int32(0), s.int32(1)};
}

// Adds the day's row with `money` and moves the window on: the oldest day goes when it has
// fallen out of the month, otherwise the count grows by one. Inside a write transaction.
bool addDayAndRoll(const Date& today, std::int64_t money) {
    if (!run(std::move(db().statement(kInsertDay)
                           .bind(1, std::int64_t{today.month})
                           .bind(2, std::int64_t{today.day})
                           .bind(3, money)
                           .bind(4, std::int64_t{today.year}))))
        return false;
    std::int64_t count = 0;
    {
        BoundStatement s = db().statement(kSelectCount);
        if (s.nextRow()) count = s.int64(0);
    }
    const Date oldest = endDay(kSelectOldest).value_or(Date{});
    if (!isTheSameMonth(today.year, today.month, today.day, oldest.year, oldest.month, oldest.day))
        return run(std::move(db().statement(kDeleteDay)
                                 .bind(1, std::int64_t{oldest.month})
                                 .bind(2, std::int64_t{oldest.day})
                                 .bind(3, std::int64_t{oldest.year})));
    return run(std::move(db().statement(kUpdateCount).bind(1, count + 1)));
}

bool withinBounds(std::int64_t value) { return value >= -DailyLedger::kMaxCash && value <= DailyLedger::kMaxCash; }

// The part of `amount` that keeps `total` within the books' bounds (all of it but near them).
std::int64_t fitting(std::int64_t total, std::int64_t amount) {
    const std::int64_t t = std::clamp(total, -DailyLedger::kMaxCash, DailyLedger::kMaxCash);
    return amount > 0 ? std::min(amount, DailyLedger::kMaxCash - t) : std::max(amount, -DailyLedger::kMaxCash - t);
}

// The cash of a kSelectCash row, when it is a whole number within the bounds; anything else
// there (a REAL left by an overflow, a number past the bounds) is damage.
std::optional<std::int64_t> cashOf(const BoundStatement& s) {
    if (!s.isInteger(0)) return std::nullopt;
    const std::int64_t cash = s.int64(0);
    return withinBounds(cash) ? std::optional<std::int64_t>(cash) : std::nullopt;
}

// Puts one booking into the books: its day's row wherever it stands (after the clock was set
// back and forward again it need not be the newest, and a second row for the same day would
// split its money), or a new row rolling the window; and `cash`, which the caller writes. Near
// the bounds only what fits of the amount is booked, and the booking keeps that amount.
bool applyBooking(Booking& b, std::int64_t& cash) {
    std::optional<std::int64_t> rowId;
    std::int64_t money = 0;
    {
        BoundStatement s = db().statement(kSelectDay);
        s.bind(1, std::int64_t{b.day.year}).bind(2, std::int64_t{b.day.month}).bind(3, std::int64_t{b.day.day});
        if (s.nextRow()) {
            rowId = s.int64(0);
            money = s.int64(1);
        }
    }
    const std::int64_t fits = fitting(money, fitting(cash, b.amount));
    if (fits != b.amount && !books().saidCashBound) {
        gv::log("a booking of %d would take the cash %lld or the day's money %lld past %lld, the most the books %s "
                "keep: %lld of it is booked, and what goes past the bound is not",
                b.amount, static_cast<long long>(cash), static_cast<long long>(money),
                static_cast<long long>(b.amount > 0 ? DailyLedger::kMaxCash : -DailyLedger::kMaxCash),
                db().path().c_str(), static_cast<long long>(fits));
        books().saidCashBound = true;
    }
    b.amount = static_cast<int>(fits);
    const bool dayWritten = rowId ? run(std::move(db().statement(kUpdateDayMoney).bind(1, money + fits).bind(2, *rowId)))
                                  : addDayAndRoll(b.day, fits);
    if (!dayWritten) return false;
    cash += fits;
    return true;
}

// The cash the preferences hold, when it is a whole number within the books' bounds.
std::optional<std::int64_t> preferencesCash() {
    const nlohmann::json& all = gv::PreferenceStore::instance().all();
    auto it = all.find(prefs::kTotalMoney);
    if (it == all.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(DailyLedger::kMaxCash)
                   ? std::optional<std::int64_t>(static_cast<std::int64_t>(it->get<std::uint64_t>()))
                   : std::nullopt;
    const std::int64_t cash = it->get<std::int64_t>();
    return withinBounds(cash) ? std::optional<std::int64_t>(cash) : std::nullopt;
}

// A "totalMoney" that is not a whole number (or one past the books' bounds) is damage, not 0:
// the file is kept aside and the cash comes from the books.
void setAsideMistypedCash() {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    const nlohmann::json& all = store.all();
    auto it = all.find(prefs::kTotalMoney);
    if (it == all.end() || preferencesCash()) return;
    const std::string shown = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store.setAsideDamaged("holds \"totalMoney\" " + shown.substr(0, 40) +
                              (it->is_number_integer() ? ", past the most the cash can be (" +
                                                             std::to_string(DailyLedger::kMaxCash) + " either way)"
                                                       : std::string(", not a whole number")),
                          "the cash comes from the books");
    store.erase(prefs::kTotalMoney);
}

constexpr const char* kCopySchedule = "writeCashCopy";

std::int64_t waitingSum() {
    std::int64_t sum = 0;
    for (const Booking& b : books().waiting) sum += b.amount;
    return sum;
}

// "totalMoney" as a copy of the books' cash, written after the commit without a sync of its
// own: the books are durable already, and launch puts the copy right from them.
void copyCashToPreferences() {
    Books& b = books();
    const std::int64_t cash = b.cash + waitingSum();
    int copy = cash > INT_MAX ? INT_MAX : cash < INT_MIN ? INT_MIN : static_cast<int>(cash);
    if (copy != cash && !b.saidCopyCapped) {
        gv::log("the cash %lld is past what \"totalMoney\" in preferences.json can hold; it stops at %d there, "
                "the books keep the whole cash",
                static_cast<long long>(cash), copy);
        b.saidCopyCapped = true;
    }
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    if (preferencesCash() == std::optional<std::int64_t>(copy)) return;
    store.setCopy(prefs::kTotalMoney, copy);
    // The file follows later, once for all the bookings of a while: rewriting it at every
    // booking would cost more than the booking's own sync.
    if (!DBHandler::hasShared()) {
        store.flushLazily();
        return;
    }
    DBHandler& h = db();
    if (h.isScheduled(kCopySchedule)) return;
    if (!h.isRunning()) h.onEnter();  // the handler is in no scene; its own schedules run all the same
    h.scheduleOnce(kCopySchedule, [](float) { gv::PreferenceStore::instance().flushLazily(); },
                   DailyLedger::kCopySeconds);
}

std::string pendingPath() { return gv::Files::instance().getWritablePath() + DailyLedger::kPendingFileName; }

bool syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The waiting bookings, durably, beside the books: "token T" then "amount year month day"
// lines. A new token each time, so the books can tell which file they have taken in.
bool writePendingFile() {
    Books& b = books();
    static std::mt19937_64 random{std::random_device{}()};
    std::uint64_t token = 0;
    while (token == 0) token = random() >> 1;
    std::string text = "token " + std::to_string(token) + "\n";
    for (const Booking& w : b.waiting)
        text += std::to_string(w.amount) + " " + std::to_string(w.day.year) + " " + std::to_string(w.day.month) + " " +
                std::to_string(w.day.day) + "\n";
    const std::string path = pendingPath(), temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        err = errno;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok && !(std::rename(temp.c_str(), path.c_str()) == 0 && syncFolder(gv::Files::instance().getWritablePath()))) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = err;  // for the caller's line
        return false;
    }
    b.pendingToken = token;
    b.pendingHolds = b.waiting.size();
    return true;
}

// Reads the pending file of an earlier run into the front of the queue, once per run.
void loadPendingFile() {
    Books& b = books();
    if (b.pendingLoaded) return;
    b.pendingLoaded = true;
    const std::string path = pendingPath();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    std::string text;
    bool readable = S_ISREG(st.st_mode);
    if (readable) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        readable = fd >= 0;
        char buf[4096];
        for (ssize_t n; readable && (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        if (fd >= 0) ::close(fd);
    }
    std::istringstream in(text);
    std::string word;
    std::uint64_t token = 0;
    std::deque<Booking> kept;
    bool whole = readable && (in >> word >> token) && word == "token" && token != 0;
    for (Booking w; whole && (in >> w.amount);) {
        whole = static_cast<bool>(in >> w.day.year >> w.day.month >> w.day.day);
        if (whole) kept.push_back(w);
    }
    if (!whole || !(in.eof())) {
        const std::string aside = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        std::rename(path.c_str(), aside.c_str());
        gv::log("%s cannot be read; kept it as %s, its bookings are not written", path.c_str(), aside.c_str());
        return;
    }
    b.pendingToken = token;
    b.pendingHolds = kept.size();
    b.waiting.insert(b.waiting.begin(), kept.begin(), kept.end());
}

// Creates the books' tables in an open transaction: the store opened today with today's row
// and `cash`.
bool createStore(const Date& today, std::int64_t cash) {
    if (!db().isTableExisted("gameInfo") && db().execute(kCreateGameInfo) != SQLITE_OK) return false;
    if (db().execute(kCreateStoreInfo) != SQLITE_OK || db().execute(kCreateCash) != SQLITE_OK) return false;
    std::int64_t rows = 0;
    {
        BoundStatement s = db().statement(kCountDays);
        if (s.nextRow()) rows = s.int64(0);
    }
    if (rows == 0 && !run(std::move(db().statement(kInsertDay)
                                        .bind(1, std::int64_t{today.month})
                                        .bind(2, std::int64_t{today.day})
                                        .bind(3, std::int64_t{0})
                                        .bind(4, std::int64_t{today.year}))))
        return false;
    return run(std::move(db().statement(kInsertStore)
                             .bind(1, std::int64_t{today.month})
                             .bind(2, std::int64_t{today.day})
                             .bind(3, rows > 0 ? rows : 1)
                             .bind(4, std::int64_t{today.year}))) &&
           run(std::move(db().statement(kInsertCash).bind(1, cash)));
}

enum class SetUp { Done, Failed, Renew };

// The books' shape at launch, inside an open transaction. Renew: the file holds no usable books
// while the player's cash is known elsewhere; it is to be kept aside and new books started.
SetUp setUpStore(std::string& renewWhy) {
    Books& b = books();
    const Date today = DailyLedger::today();
    const bool ledger = db().isTableExisted("gameInfo"), store = db().isTableExisted("storeInfo"),
               cashTable = db().isTableExisted(DailyLedger::kCashTable);
    const std::optional<std::int64_t> prefsCash = preferencesCash();
    if (ledger && store && cashTable) {
        BoundStatement s = db().statement(kSelectCash);
        if (!s.nextRow()) {
            renewWhy = "table playerCash is empty";
            return SetUp::Renew;
        }
        const std::optional<std::int64_t> cash = cashOf(s);
        if (!cash) {
            renewWhy = "table playerCash holds the cash " + s.text(0) + ", not a whole number within " +
                       std::to_string(DailyLedger::kMaxCash) + " either way";
            return SetUp::Renew;
        }
        b.cash = *cash;
        // The bookings of a pending file these books have taken in already are not written again.
        if (b.pendingToken != 0 && static_cast<std::uint64_t>(s.int64(1)) == b.pendingToken) {
            b.waiting.erase(b.waiting.begin(),
                            b.waiting.begin() + static_cast<std::ptrdiff_t>(std::min(b.pendingHolds, b.waiting.size())));
            b.pendingToken = 0;
            b.pendingHolds = 0;
            ::unlink(pendingPath().c_str());
        }
        return SetUp::Done;
    }
    if (ledger && store) {
        // Books of the earlier version: the cash lived only in the preferences.
        const std::int64_t cash = prefsCash.value_or(DailyLedger::kStartingCash);
        if (db().execute(kCreateCash) != SQLITE_OK || !run(std::move(db().statement(kInsertCash).bind(1, cash))))
            return SetUp::Failed;
        if (prefsCash)
            gv::log("the cash %lld of preferences.json is taken into the books %s", static_cast<long long>(cash),
                    db().path().c_str());
        else
            gv::log("the books %s had no cash and preferences.json none either; the cash starts at %d",
                    db().path().c_str(), DailyLedger::kStartingCash);
        b.cash = cash;
        return SetUp::Done;
    }
    const bool nothing = !ledger && !store && !cashTable;
    if (nothing && !prefsCash && !db().replacedDamagedStore() && db().fileState() != DBHandler::FileState::ReadOnly) {
        if (!createStore(today, DailyLedger::kStartingCash)) return SetUp::Failed;
        b.cash = DailyLedger::kStartingCash;
        b.firstLaunch = true;
        return SetUp::Done;
    }
    if (nothing && (db().replacedDamagedStore() || db().fileState() == DBHandler::FileState::New)) {
        // New books in place of lost or damaged ones: the cash known elsewhere goes on.
        const std::int64_t cash = b.carriedCash.value_or(prefsCash.value_or(DailyLedger::kStartingCash));
        if (!createStore(today, cash)) return SetUp::Failed;
        if (!db().replacedDamagedStore())
            gv::log("the books %s are missing while preferences.json holds the cash %lld; new books keep that cash",
                    db().path().c_str(), static_cast<long long>(cash));
        b.cash = cash;
        return SetUp::Done;
    }
    renewWhy = nothing ? "it holds no books" : !store ? "table storeInfo is missing" : !ledger ? "table gameInfo is missing"
                                                                                               : "table playerCash is missing";
    return SetUp::Renew;
}

constexpr const char* kAcknowledgeSchedule = "acknowledgeBookings";

// Tells the listener of every booking whose sync has returned, in booking order.
void tellDurable() {
    Books& b = books();
    if (!b.syncer) return;
    if (const std::string failure = b.syncer->takeFailure(); !failure.empty()) {
        if (!b.saidSyncFailed)
            gv::log("the books' log %s cannot be made durable now (%s): the bookings since are said stored once it "
                    "can",
                    DBHandler::hasShared() ? db().logPath().c_str() : "", failure.c_str());
        b.saidSyncFailed = true;
        b.syncer->request(b.mark);  // tried again
    }
    const std::uint64_t durable = b.syncer->durable();
    while (!b.unsynced.empty() && b.unsynced.front().mark <= durable) {
        const Booking w = b.unsynced.front().booking;
        b.unsynced.pop_front();
        if (b.listener) b.listener(w.amount, w.day);
    }
    if (b.unsynced.empty() && DBHandler::hasShared()) db().unschedule(kAcknowledgeSchedule);
}

// Waits for the syncs asked for and tells of every booking they made durable. What a failing
// disk never makes durable is said, not told as stored.
void settleSyncs() {
    Books& b = books();
    if (!b.syncer) return;
    std::string error;
    if (!b.syncer->drain(error)) {
        b.syncer->request(b.mark);  // once more: a passing failure need not keep a booking back
        if (!b.syncer->drain(error) && !b.unsynced.empty())
            gv::log("%zu bookings are in the books but their log could not be made durable (%s)", b.unsynced.size(),
                    error.c_str());
    }
    tellDurable();
    b.unsynced.clear();
}

// Bookings just committed into a log that is synced behind: durable once the syncer's next
// sync returns, and told then, from the frame loop.
void tellWhenDurable(const std::deque<Booking>& written) {
    Books& b = books();
    DBHandler& h = db();
    if (!b.syncer || b.syncerOn != h.generation()) {
        settleSyncs();
        b.syncer = std::make_unique<BooksSyncer>(h.logPath());
        b.syncerOn = h.generation();
    }
    if (!b.syncer->ok()) {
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
        if (b.listener)
            for (const Booking& w : written) b.listener(w.amount, w.day);
        return;
    }
    ++b.mark;
    for (const Booking& w : written) b.unsynced.push_back({w, b.mark});
    b.syncer->request(b.mark);
    if (h.isScheduled(kAcknowledgeSchedule)) return;
    if (!h.isRunning()) h.onEnter();
    h.schedule(kAcknowledgeSchedule, [](float) { tellDurable(); }, 0.0f);
}

bool writeBooksNow() {
    Books& b = books();
    DBHandler& h = db();
    gLastFailure = SQLITE_OK;
    if (b.ready && b.readyOn != h.generation()) b.ready = false;  // another file since: set it up
    if (!h.isOpen() || h.fileState() == DBHandler::FileState::Unavailable ||
        h.fileState() == DBHandler::FileState::ReadOnly) {
        if (b.ready) return false;  // written when the file is opened again (next launch)
        h.open();
        if (!h.isOpen() || h.fileState() == DBHandler::FileState::Unavailable ||
            h.fileState() == DBHandler::FileState::ReadOnly)
            return false;
    }
    if (h.isEmptyFile()) {
        // An empty file: a first launch killed before it wrote anything, or books that were
        // lost while the preferences still know the cash.
        if (preferencesCash()) {
            if (!h.setAsideAndRenew("it holds no books", "new books keep the cash of preferences.json")) return false;
        } else {
            h.useWriteAheadLog();
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        WriteTransaction txn;
        if (!txn.isOpen()) return false;
        if (!b.ready) {
            std::string why;
            const SetUp done = setUpStore(why);
            if (done == SetUp::Failed) return false;
            if (done == SetUp::Renew) {
                txn.rollback();
                // The cash goes on in the new books: from the old books' own cash table when
                // it can still be read, else from the preferences.
                std::optional<std::int64_t> cash = preferencesCash();
                if (h.isTableExisted(DailyLedger::kCashTable)) {
                    BoundStatement s = h.statement(kSelectCash);
                    if (s.nextRow())
                        if (const std::optional<std::int64_t> kept = cashOf(s)) cash = kept;
                }
                b.carriedCash = cash;
                if (!h.setAsideAndRenew(why, "new books keep the cash " +
                                                 std::to_string(cash.value_or(DailyLedger::kStartingCash))))
                    return false;
                continue;  // set up the new file
            }
            if (db().isTableExisted("storeInfo") && !b.firstLaunch) {
                // Today's row, rolling the window, on every launch after the first.
                const Date now = DailyLedger::today();
                bool hasToday = false;
                {
                    BoundStatement s = db().statement(kSelectDay);
                    s.bind(1, std::int64_t{now.year}).bind(2, std::int64_t{now.month}).bind(3, std::int64_t{now.day});
                    hasToday = s.nextRow();
                }
                if (!hasToday && !addDayAndRoll(now, 0)) return false;
            }
        }
        // The cash is written as a whole number computed here: SQLite's own sum would turn
        // into a REAL past 64 bits.
        std::int64_t cash = b.cash;
        {
            BoundStatement s = db().statement(kSelectCash);
            if (s.nextRow()) cash = cashOf(s).value_or(b.cash);
        }
        for (Booking& w : b.waiting)
            if (!applyBooking(w, cash)) return false;
        if (!b.waiting.empty() && !run(std::move(db().statement(kSetCash).bind(1, cash)))) return false;
        if (b.pendingToken != 0 &&
            !run(std::move(db().statement(kSetToken).bind(1, static_cast<std::int64_t>(b.pendingToken)))))
            return false;
        if (!txn.commit()) return false;
        const bool wasReady = b.ready;
        b.ready = true;
        b.readyOn = h.generation();
        b.cash = cash;
        std::deque<Booking> written;
        written.swap(b.waiting);
        if (b.pendingToken != 0) {
            ::unlink(pendingPath().c_str());
            b.pendingToken = 0;
            b.pendingHolds = 0;
        }
        if (b.saidWaiting) {
            gv::log("the bookings that waited are now in the books %s", h.path().c_str());
            b.saidWaiting = false;
        }
        if (wasReady || !written.empty()) copyCashToPreferences();
        if (h.logSyncedBehind()) {
            if (!written.empty()) tellWhenDurable(written);
        } else if (b.listener) {
            for (const Booking& w : written) b.listener(w.amount, w.day);
        }
        return true;
    }
    return false;
}

// Sets up the books when needed and writes every waiting booking, all in one transaction.
// False when the books cannot take them now. On a full disk the log, which may hold most of
// what the books take up, is first folded into the file and cut back, and the write tried again.
bool writeBooks() {
    if (writeBooksNow()) return true;
    if ((gLastFailure & 0xff) != SQLITE_FULL || !db().isOpen()) return false;
    db().keepLogSmall();
    const int rc = db().truncateLog();
    if (!books().saidLogTruncated) {
        gv::log("the disk under the books %s is full: their log %s folded into them to make room", db().path().c_str(),
                rc == SQLITE_OK ? "was" : (std::string("could not be (") + sqlite3_errstr(rc) + ")").c_str());
        books().saidLogTruncated = true;
    }
    return rc == SQLITE_OK && writeBooksNow();
}

void scheduleRetry() {
    DBHandler& h = db();
    if (h.isScheduled("retryBookings")) return;
    if (!h.isRunning()) h.onEnter();
    h.schedule("retryBookings", [](float) { DailyLedger::retryPending(); }, DailyLedger::kRetryTicks / 60.0f);
}

// A booking that could not be written now: said once, kept durably beside the books, and
// tried again from the frame loop.
void keepWaiting() {
    Books& b = books();
    if (!b.saidWaiting) {
        const int rc = (db().isOpen() && db().fileState() != DBHandler::FileState::Unavailable ? gLastFailure
                                                                                                 : db().lastResult()) &
                       0xff;
        const std::string why = db().fileState() == DBHandler::FileState::ReadOnly ? "are read-only"
                                : rc == SQLITE_BUSY || rc == SQLITE_LOCKED       ? "are locked by another program"
                                : rc == SQLITE_FULL                               ? "cannot grow (the disk is full)"
                                : std::string("cannot be written now (") + sqlite3_errstr(rc) + ")";
        gv::log("bookings are waiting: the books %s %s; they are written as soon as the books take them",
                db().path().c_str(), why.c_str());
        b.saidWaiting = true;
    }
    if (!writePendingFile()) {
        static bool saidPendingFailed = false;
        if (!saidPendingFailed)
            gv::log("bookings waiting for the books cannot be kept in %s either: %s", pendingPath().c_str(),
                    std::strerror(errno));
        saidPendingFailed = true;
    }
    scheduleRetry();
}

}  // namespace

DailyLedger::Date DailyLedger::dateOf(const std::tm& local) {
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DailyLedger::Date DailyLedger::today() { return dateOf(gv::Clock::instance().localNow()); }

bool DailyLedger::openBooks() {
    Books& b = books();
    settleSyncs();
    b.syncer.reset();
    b.saidSyncFailed = false;
    b.ready = false;
    b.firstLaunch = false;
    b.pendingLoaded = false;
    b.saidWaiting = false;
    b.saidCashBound = false;
    b.saidLogTruncated = false;
    b.waiting.clear();
    b.pendingToken = 0;
    b.pendingHolds = 0;
    b.carriedCash.reset();
    setAsideMistypedCash();
    // Before anything of this run could wait: bookings kept by an earlier run come first.
    loadPendingFile();
    DBHandler::openShared();
    const std::optional<std::int64_t> prefsCash = preferencesCash();
    b.cash = prefsCash.value_or(0);
    if (!writeBooks()) {
        // Not a first launch: the books are there but cannot be used now. The preferences'
        // copy of the cash stands in until they can.
        if (!b.waiting.empty()) keepWaiting();
        else scheduleRetry();
        return false;
    }
    if (prefsCash && *prefsCash != b.cash)
        gv::log("\"totalMoney\" in preferences.json was %lld, the books %s hold %lld: the books win",
                static_cast<long long>(*prefsCash), db().path().c_str(), static_cast<long long>(b.cash));
    copyCashToPreferences();
    settleSyncs();  // what launch wrote (bookings kept by an earlier run) is told within the launch
    return b.firstLaunch;
}

void DailyLedger::closeBooks() {
    Books& b = books();
    if (!b.waiting.empty()) writeBooks();
    settleSyncs();
    b.syncer.reset();
    // The books are closed before what still waits is kept beside them: their log and its index
    // go with them, which on a full disk is the room the pending file needs.
    DBHandler::resetShared();
    if (!b.waiting.empty()) {
        if ((b.pendingToken != 0 && b.pendingHolds == b.waiting.size()) || writePendingFile())
            gv::log("%zu bookings (%lld in all) wait in %s for the next launch", b.waiting.size(),
                    static_cast<long long>(waitingSum()), pendingPath().c_str());
        else
            gv::log("%zu bookings (%lld in all) could not be written to the books or kept beside them: %s",
                    b.waiting.size(), static_cast<long long>(waitingSum()), std::strerror(errno));
    }
    writeCashCopy();
    b.waiting.clear();
    b.pendingToken = 0;
    b.pendingHolds = 0;
    b.ready = false;
}

void DailyLedger::writeCashCopy() {
    if (DBHandler::hasShared()) db().unschedule(kCopySchedule);
    gv::PreferenceStore::instance().flushLazily();  // nothing is written when the file holds the copy
}

bool DailyLedger::rollForToday() {
    const Date now = today();
    {
        BoundStatement s = db().statement(kSelectDay);
        s.bind(1, std::int64_t{now.year}).bind(2, std::int64_t{now.month}).bind(3, std::int64_t{now.day});
        if (s.step() != SQLITE_DONE) return false;  // today has its row (or the ledger cannot be read)
    }
    WriteTransaction txn;
    if (!txn.isOpen() || !addDayAndRoll(now, 0)) return false;
    return txn.commit();
}

bool DailyLedger::book(int amount) {
    Books& b = books();
    b.waiting.push_back({amount, today()});
    if (writeBooks()) {
        tellDurable();
        return true;
    }
    keepWaiting();
    return false;
}

bool DailyLedger::retryPending() {
    Books& b = books();
    if (b.ready && b.waiting.empty()) {
        if (DBHandler::hasShared()) db().unschedule("retryBookings");
        return true;
    }
    const bool done = writeBooks();
    if (done && DBHandler::hasShared()) db().unschedule("retryBookings");
    return done;
}

std::int64_t DailyLedger::pendingAmount() { return waitingSum(); }
int DailyLedger::pendingCount() { return static_cast<int>(books().waiting.size()); }

void DailyLedger::forgetPending() {
    Books& b = books();
    b.waiting.clear();
    b.pendingToken = 0;
    b.pendingHolds = 0;
    b.saidWaiting = false;
}

void DailyLedger::settle() { settleSyncs(); }

void DailyLedger::setDurableListener(std::function<void(int, const Date&)> listener) {
    books().listener = std::move(listener);
}

std::int64_t DailyLedger::cash() {
    Books& b = books();
    if (!b.ready && db().isOpen() && db().isTableExisted(kCashTable)) {
        BoundStatement s = db().statement(kSelectCash);
        if (s.nextRow())
            if (const std::optional<std::int64_t> kept = cashOf(s)) return *kept + waitingSum();
    }
    return b.cash + waitingSum();
}

int DailyLedger::dayCount() {
    BoundStatement s = db().statement(kSelectStore);
    return s.nextRow() ? s.int32(2) : 0;
}

int DailyLedger::todaysMoney() {
    const Date now = today();
    std::int64_t money = 0;
    {
        BoundStatement s = db().statement(kSelectDay);
        s.bind(1, std::int64_t{now.year}).bind(2, std::int64_t{now.month}).bind(3, std::int64_t{now.day});
        if (s.nextRow()) money = s.int64(1);
    }
    for (const Booking& w : books().waiting)
        if (w.day == now) money += w.amount;
    return money > INT_MAX ? INT_MAX : money < INT_MIN ? INT_MIN : static_cast<int>(money);
}

DailyLedger::Date DailyLedger::newestDay() {
    const int n = dayCount();
    const std::vector<Day> all = days();
    return n >= 1 && n <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(n - 1)].date : Date{};
}

DailyLedger::Date DailyLedger::oldestDay() {
    const std::vector<Day> all = days();
    return all.empty() ? Date{} : all.front().date;
}

DailyLedger::Date DailyLedger::openingDay() {
    BoundStatement s = db().statement(kSelectStore);
    return s.nextRow() ? Date{s.int32(3), s.int32(0), s.int32(1)} : Date{};
}

std::vector<DailyLedger::Day> DailyLedger::days() {
    std::vector<Day> out;
    BoundStatement s = db().statement(kSelectDays);
    while (s.nextRow()) out.push_back({{s.int32(3), s.int32(0), s.int32(1)}, s.int64(2)});
    return out;
}

std::int64_t DailyLedger::moneyOn(const Date& day) {
    BoundStatement s = db().statement(kSelectDay);
    s.bind(1, std::int64_t{day.year}).bind(2, std::int64_t{day.month}).bind(3, std::int64_t{day.day});
    return s.nextRow() ? s.int64(1) : 0;
}
