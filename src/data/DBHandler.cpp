/*
 * Opens the books' SQLite file and keeps it usable: open() looks at what lies at the path, opens
 * it, has SQLite check it, and ends with state_ telling whether the books can be written, only
 * read, or not used now. What is damaged or no file is renamed, and a new file takes its place.
 * Work on the open books goes through execute() and statement(), which share one connection and a
 * cache of prepared statements that close() empties, so no BoundStatement may outlive a close. The
 * functions at the end turn tables into JSON or check a file's integrity.
 */
#include "data/DBHandler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "data/BooksShape.h"
#include "data/FileSync.h"
#include "data/KeptAside.h"
#include "data/LogCheck.h"
#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"

namespace {

// Created on first use by updateValueInfo / updateUserInfo; cells are read by position, so
// the column order is part of the format (userInfo: 0 ID, 2 totalMoney, 3 totalScore).
constexpr const char* kCreateLevelInfo =
    "create table if not exists levelInfo(levelID integer, userID integer, time real, "
    "star integer, money integer, score integer)";
constexpr const char* kCreateUserInfo =
    "create table if not exists userInfo(ID integer primary key autoincrement, "
    "identifier text, totalMoney integer, totalScore integer)";

// What lies at a path, without opening it (a pipe or a device could block an open).
enum class PathKind { Missing, Regular, NotRegular, DanglingLink };

// Sets `what` only for NotRegular and DanglingLink, as words that fit after "is"; for a regular or
// a missing file it stays as the caller gave it, which integrityOf() relies on.
PathKind kindOf(const std::string& path, std::string& what) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) {
            what = "a link to nothing";
            return PathKind::DanglingLink;
        }
        // A link is judged by its target, so a link to a regular file counts as Regular.
        st = target;
    }
    if (S_ISREG(st.st_mode)) return PathKind::Regular;
    what = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a pipe" : S_ISSOCK(st.st_mode) ? "a socket"
                                                                                                   : "a device";
    return PathKind::NotRegular;
}

// Kept with the engine's context and not in a handler, so that static functions such as holding()
// reach it without an instance.
struct BooksRun : gv::EngineContext::RunState {
    bool logSyncedBehind = false;
    const DBHandler* holding = nullptr;  // the handler that opened a file last and has not closed it
};

BooksRun& booksRun() { return gv::EngineContext::current().runState<BooksRun>(); }
bool& logSyncedBehindWanted() { return booksRun().logSyncedBehind; }

}  // namespace

// Read by setJournal(), so books that are already open keep their way of syncing until it runs
// again.
void DBHandler::setLogSyncedBehind(bool on) { logSyncedBehindWanted() = on; }

std::string DBHandler::currentPath() { return gv::Files::instance().getWritablePath() + kFileName; }

DBHandler::DBHandler() { gv::Node::init(); }

DBHandler::~DBHandler() { close(); }

// On false nothing has moved, and errno still tells the caller why. The log and its index take the
// copy's name with their own suffix, so SQLite finds the log again when the copy is opened, and
// the new books do not read it as theirs.
bool DBHandler::moveAside(std::string& aside) {
    aside = KeptAside::nameFor(path_);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) return false;
    for (const char* journal : {kLogSuffix, kIndexSuffix})
        std::rename((path_ + journal).c_str(), (aside + journal).c_str());  // may not exist
    return true;
}

bool DBHandler::setAsideSideFilesThatAreNotFiles() {
    static const std::pair<const char*, const char*> kSideFiles[] = {{kLogSuffix, "log"}, {kIndexSuffix, "log's index"}};
    for (const auto& [suffix, name] : kSideFiles) {
        const std::string side = path_ + suffix;
        std::string what;
        const PathKind kind = kindOf(side, what);
        // Regular side files belong to the books and stay for SQLite to recover from; a missing
        // one is no fault.
        if (kind != PathKind::NotRegular && kind != PathKind::DanglingLink) continue;
        const std::string aside = KeptAside::nameFor(side);
        if (std::rename(side.c_str(), aside.c_str()) != 0) {
            if (said_.first(SaidOnce::Fault::BooksUnusable))
                gv::log("the books' %s %s is %s and cannot be moved aside (%s); this run keeps its bookings in memory",
                        name, side.c_str(), what.c_str(), std::strerror(errno));
            return false;
        }
        gv::log("the books' %s %s is %s; kept it as %s, the books open without it", name, side.c_str(), what.c_str(),
                aside.c_str());
    }
    return true;
}

// The steps depend on their order: things that are not files are moved away before SQLite touches
// the path, and the journal is set only once the check has passed. A caller must look at state_ as
// well as the result, since a file locked by another program can open with SQLITE_OK and still be
// Unavailable.
int DBHandler::open() {
    close();
    path_ = currentPath();
    replacedDamagedStore_ = false;
    logDamage_.clear();
    std::string what;
    const PathKind kind = kindOf(path_, what);
    if (kind == PathKind::NotRegular || kind == PathKind::DanglingLink) {
        std::string aside;
        if (!moveAside(aside)) {
            if (said_.first(SaidOnce::Fault::BooksUnusable))
                gv::log("the store's books %s are %s and cannot be moved aside (%s); this run keeps its bookings in "
                        "memory",
                        path_.c_str(), what.c_str(), std::strerror(errno));
            state_ = FileState::Unavailable;
            return lastResult_ = SQLITE_CANTOPEN;
        }
        gv::log("the store's books %s are %s; kept it as %s, new books are opened with the cash of the preferences",
                path_.c_str(), what.c_str(), aside.c_str());
        replacedDamagedStore_ = true;
    }
    // A log or an index that is no file (a folder, a pipe, a link to /dev/null) would fail every
    // open, or swallow what is written into it.
    if (!setAsideSideFilesThatAreNotFiles()) {
        state_ = FileState::Unavailable;
        return lastResult_ = SQLITE_CANTOPEN;
    }
    // Something that was moved aside above does not count as existing books, so the file made in
    // its place is New.
    const bool existed = kind == PathKind::Regular;
    removeUnfinished();
    struct stat st {};
    // True for a file of no bytes and for a path where nothing was. After a replacement it is
    // false, so the new file gets its journal at once.
    emptyFile_ = existed ? ::stat(path_.c_str(), &st) == 0 && st.st_size == 0 : !replacedDamagedStore_;
    lastResult_ = openFile();
    if (lastResult_ != SQLITE_OK) {
        if (said_.first(SaidOnce::Fault::BooksUnusable))
            gv::log("cannot open the store's books %s: %s; this run keeps its bookings in memory", path_.c_str(),
                    sqlite3_errstr(lastResult_));
        state_ = FileState::Unavailable;
        return lastResult_;
    }
    // Only a first answer: unreadableReason() may change it to ReadOnly or Unavailable.
    state_ = existed ? FileState::Ready : FileState::New;
    const std::string fault = unreadableReason();
    if (fault.empty()) {
        // An empty fault does not yet mean usable books. In the other two states the journal is
        // left alone, since setting it would write to the file.
        if (state_ == FileState::Ready || state_ == FileState::New) {
            said_.forget(SaidOnce::Fault::BooksUnusable);
            if (state_ == FileState::Ready) checkLog();
            // An empty file is left untouched until the books decide what it is.
            if (!emptyFile_) setJournal();
        }
        return lastResult_;
    }
    setAsideAndRenew(fault, "new books are opened with the cash of the preferences");
    return lastResult_;
}

// Closes before the rename, or the connection would go on using the file under its new name. When
// the rename fails nothing is opened in its place: the damaged file stays where it was and the
// state is Unavailable. On success replacedDamagedStore_ is set, and the new file gets its journal
// without waiting for useWriteAheadLog().
bool DBHandler::setAsideAndRenew(const std::string& why, const std::string& consequence) {
    close();
    std::string aside;
    if (!moveAside(aside)) {
        gv::log("the store's books %s cannot be used (%s) and cannot be moved aside: %s; this run keeps its bookings "
                "in memory",
                path_.c_str(), why.c_str(), std::strerror(errno));
        state_ = FileState::Unavailable;
        lastResult_ = SQLITE_CANTOPEN;
        return false;
    }
    gv::log("the store's books %s cannot be read (%s); kept as %s, %s", path_.c_str(), why.c_str(), aside.c_str(),
            consequence.c_str());
    replacedDamagedStore_ = true;
    logDamage_.clear();
    lastResult_ = openFile();
    state_ = lastResult_ == SQLITE_OK ? FileState::New : FileState::Unavailable;
    emptyFile_ = false;
    if (db_) setJournal();
    return lastResult_ == SQLITE_OK;
}

int DBHandler::openFile() {
    // Raised before the attempt, so an open that fails counts too.
    ++generation_;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when the open fails, and it has to be closed
        // all the same.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    holdAlone(db_);
    booksRun().holding = this;
    return rc;
}

void DBHandler::holdAlone(sqlite3* db) {
    // Set before the file is first read, so the log's index is never a file of its own. A file
    // opened read-only cannot be held (its lock is a write lock): it is read as other programs do.
    if (!sqlite3_compileoption_used("OMIT_WAL") && sqlite3_db_readonly(db, "main") != 1)
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
}

void DBHandler::checkLog() {
    logDamage_ = LogCheck::damage(logPath(), path_);
    // Closing would fold what recovery kept into the file and remove the log: both are kept
    // aside as they are instead.
    if (!logDamage_.empty()) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void DBHandler::keepLogSmall() {
    if (!db_ || smallLog_) return;
    // Keeps the settings from being made again on the same connection; setJournal() clears it.
    smallLog_ = true;
    sqlite3_wal_autocheckpoint(db_, kSmallLogPages);
    // A checkpoint alone leaves the log file as long as it ever grew, since SQLite writes it again
    // from the start. The limit has it cut back as well.
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kSmallLogBytes);
    sqlite3_exec(db_, limit.c_str(), nullptr, nullptr, nullptr);
}

int DBHandler::truncateLog() {
    if (!db_) return lastResult_ = SQLITE_MISUSE;
    // Copies the log's pages into the database and then cuts the log to no bytes. With a reader or
    // writer in the way past the busy timeout, the result is SQLITE_BUSY.
    return lastResult_ = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void DBHandler::removeUnfinished() const {
    const std::string making = path_ + kMakingSuffix;
    // The empty suffix is the unfinished file itself. Under this name nothing counts as books yet,
    // so what an interrupted createInPlace() left can go, and a new attempt does not start from
    // half-filled tables.
    for (const char* side : {"", "-journal", kLogSuffix, kIndexSuffix}) {
        std::string what;
        if (kindOf(making + side, what) == PathKind::Regular) ::unlink((making + side).c_str());
    }
}

// Makes new books under a second name and renames them over the old, so the books' own path holds
// either the earlier file or the finished one. `fill` gets this same handler: path_ points at the
// unfinished file until the rename is done. The handler ends with the books open again whether or
// not this worked, unless that last open fails. An error from the making is returned before one
// from the reopening.
DataError DBHandler::createInPlace(const std::function<DataError(DBHandler&)>& fill) {
    const std::string books = path_;
    close();
    path_ = books + kMakingSuffix;
    removeUnfinished();
    DataError failure = fillNew(fill);
    // Ends the connection, and any transaction a failed fill left open, before the file is synced,
    // renamed or removed.
    close();
    // Synced before it takes the books' name: the name never stands for a file half on disk.
    if (!failure && !FileSync::file(path_)) failure = DataError::ofSystem(errno);
    if (!failure && std::rename(path_.c_str(), books.c_str()) != 0) failure = DataError::ofSystem(errno);
    if (failure) ::unlink(path_.c_str());
    // Put back before the reopening on both ways, as openFile() opens whatever path_ names.
    path_ = books;
    // Should the folder not sync now, the books' name is made durable with their log's first
    // sync (SQLite syncs the folder of a log it made), before any booking is said durable.
    if (!failure) FileSync::folder(books.substr(0, books.find_last_of('/') + 1));
    lastResult_ = openFile();
    if (lastResult_ != SQLITE_OK) {
        state_ = FileState::Unavailable;
        return failure ? failure : DataError::ofSqlite(lastResult_);
    }
    if (!failure) {
        emptyFile_ = false;
        setJournal();
    }
    return failure;
}

// Nothing but the finished file counts, so it is written with no journal and no syncs of its
// own; the write-ahead log is only named in its header.
DataError DBHandler::fillNew(const std::function<DataError(DBHandler&)>& fill) {
    if (const int rc = openFile(); rc != SQLITE_OK) return DataError::ofSqlite(rc);
    // With the journal off SQLite cannot roll back, so a failure past this point leaves a file fit
    // only for removal, which createInPlace() sees to. BEGIN IMMEDIATE takes the write lock now,
    // not at the first insert.
    for (const char* setting : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "BEGIN IMMEDIATE"})
        if (const int rc = execute(setting); rc != SQLITE_OK) return DataError::ofSqlite(rc);
    if (DataError e = fill(*this)) return e;
    if (const int rc = execute("COMMIT"); rc != SQLITE_OK) return DataError::ofSqlite(rc);
    // After the COMMIT, because SQLite does not change to the write-ahead log inside a
    // transaction.
    if (!sqlite3_compileoption_used("OMIT_WAL")) execute("PRAGMA journal_mode=WAL");
    return {};
}

// For a file that open() found empty and left without a journal, once the caller has settled that
// it is to be the books.
void DBHandler::useWriteAheadLog() {
    emptyFile_ = false;
    setJournal();
}

namespace {

int firstValueIsWal(void* flag, int columns, char** values, char**) {
    *static_cast<bool*>(flag) = columns > 0 && values[0] && sqlite3_stricmp(values[0], "wal") == 0;
    return 0;
}

}  // namespace

void DBHandler::setJournal() {
    // The write-ahead log with a full sync makes every committed booking durable at one
    // sync per transaction, and lets the game keep reading while another program writes.
    // Synced behind, a commit only writes the log; the sync of it that follows makes every
    // commit before it durable (and a checkpoint still syncs the log first).
    bool wal = false;
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", firstValueIsWal, &wal, nullptr);
    // NORMAL is chosen only when the write-ahead log is really on. Under any other journal nothing
    // syncs a log behind the commits, so those stay at FULL.
    logSyncedBehind_ = wal && logSyncedBehindWanted();
    sqlite3_exec(db_, logSyncedBehind_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr,
                 nullptr);
    smallLog_ = false;
    // A path without a slash gives an empty folder (npos + 1 is 0), which is asked about as "."
    // below.
    const std::string folder = path_.substr(0, path_.find_last_of('/') + 1);
    struct statvfs disk {};
    if (wal && ::statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0 &&
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomyDiskBytes)
        keepLogSmall();
}

// Returns why the file is to be set aside. An empty answer means no damage was found, not that the
// books are usable: for a locked or unreachable file it also sets Unavailable, and open() then
// leaves the file in place. quick_check is the first real read, so this is where locks and missing
// rights show.
std::string DBHandler::unreadableReason() {
    std::string verdict;
    int rc = SQLITE_ERROR;
    {
        // The block ends the statement's use before close() below finalizes it; a BoundStatement
        // still alive there would reset a statement that is gone.
        BoundStatement check = statement("PRAGMA quick_check");
        rc = check.step();
        if (rc == SQLITE_ROW) verdict = check.text(0);
    }
    if (rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM) {
        // A folder the game cannot write: the log files cannot be made. Read what is there.
        close();
        // Opened without openFile(), so this connection is not noted as the holder of the path.
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            BoundStatement check = statement("PRAGMA quick_check");
            rc = check.step();
            if (rc == SQLITE_ROW) verdict = check.text(0);
        }
        if (rc != SQLITE_ROW) {
            if (said_.first(SaidOnce::Fault::BooksUnusable))
                gv::log("the store's books %s cannot be read now (%s); this run keeps its bookings in memory",
                        path_.c_str(), sqlite3_errstr(rc));
            state_ = FileState::Unavailable;
            return {};
        }
    }
    // Another program holding the file is not damage: the books are used when it lets go.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (said_.first(SaidOnce::Fault::BooksUnusable))
            gv::log("the store's books %s are locked by another program; bookings wait until it lets go", path_.c_str());
        state_ = FileState::Unavailable;
        return {};
    }
    // Only a file SQLite finds damaged is kept aside; a failing disk or a full one is not the
    // file's fault, and the books are taken up when it lets them.
    if (rc != SQLITE_ROW && (rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT) {
        if (said_.first(SaidOnce::Fault::BooksUnusable))
            gv::log("the store's books %s cannot be read now (%s); bookings wait until they can", path_.c_str(),
                    sqlite3_errstr(rc));
        state_ = FileState::Unavailable;
        return {};
    }
    // What is left here is NOTADB or CORRUPT. The low byte of an extended code is its primary
    // code: 267 & 0xff is 11, SQLITE_CORRUPT.
    if (rc != SQLITE_ROW) return sqlite3_errstr(rc);
    // A sound file gives the single row "ok"; otherwise the first row is the first problem found,
    // and that one is quoted.
    if (verdict != "ok") return "damaged: " + verdict;
    // Books that can only be read still have to pass the column check, or their cells would be
    // read from the wrong places.
    if (sqlite3_db_readonly(db_, "main") == 1) state_ = FileState::ReadOnly;
    return BooksShape::columnsFault(db_);
}

void DBHandler::close() {
    // Finalized first: sqlite3_close refuses a connection that still has statements, and the file
    // would stay open and locked.
    for (auto& [sql, stmt] : prepared_) sqlite3_finalize(stmt);
    prepared_.clear();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // A handler can be destroyed after the engine's context, hence the test for one. Only its own
    // mark is cleared, as another handler may have opened a file since.
    if (gv::EngineContext::exists() && booksRun().holding == this) booksRun().holding = nullptr;
}

// The paths are compared as text, so another spelling of the same file is not recognised as held.
const DBHandler* DBHandler::holding(const std::string& path) {
    if (!gv::EngineContext::exists()) return nullptr;
    const DBHandler* h = booksRun().holding;
    return h && h->db_ && h->path_ == path ? h : nullptr;
}

int DBHandler::execute(const char* sql) {
    if (!db_ || !sql) return lastResult_ = SQLITE_MISUSE;
    int rc = SQLITE_BUSY;
    // Each attempt can already wait out the busy timeout, so the longest wait is that time
    // multiplied by the attempts. A retry runs the text from its first statement again.
    for (int attempt = 0; attempt < kMaxBusyAttempts && rc == SQLITE_BUSY; ++attempt)
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return lastResult_ = rc;
}

// Prepares each SQL text once and hands out the same statement afterwards. Two BoundStatements of
// one text must therefore not be alive together: they would share bindings and the current row.
// That is why reads are put in blocks of their own or in small functions such as userInfoCell().
BoundStatement DBHandler::statement(const char* sql) {
    if (!db_ || !sql) return BoundStatement(nullptr);
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) return BoundStatement(it->second);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        lastResult_ = rc;
        return BoundStatement(nullptr, rc);  // a missing table may appear later: prepared again then
    }
    prepared_.emplace(sql, stmt);
    return BoundStatement(stmt);
}

// ASCII letters, digits and underscores, not starting with a digit: "_day2" passes, "2day" and
// "a-b" do not, nor does a null or empty name.
bool DBHandler::isPlainIdentifier(const char* name) {
    if (!name || !*name) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(name[0])) return false;
    for (const char* p = name + 1; *p; ++p)
        if (!alpha(*p) && !(*p >= '0' && *p <= '9')) return false;
    return true;
}

bool DBHandler::isTableExisted(const char* table) {
    if (!db_ || !isPlainIdentifier(table)) return false;
    BoundStatement count = statement("select count(type) from sqlite_master where type='table' and name=?1");
    count.bind(1, std::string(table));
    return count.nextRow() && count.int64(0) > 0;
}

// Keeps one row for a level and user, that of the shortest time. With 42.5 stored, a time of 40
// replaces the whole row, star, money and score included; 45 changes nothing, even with a higher
// score, and gives 0 like a success.
int DBHandler::updateValueInfo(int levelID, int userID, float time, int star, int money, int score) {
    if (!db_) return SQLITE_MISUSE;
    execute(kCreateLevelInfo);
    // The count runs in its own block, so its read has ended before the row is written.
    bool exists = false;
    {
        BoundStatement count = statement("select count(*) from levelInfo where (levelID=?1 and userID=?2)");
        count.bind(1, std::int64_t{levelID}).bind(2, std::int64_t{userID});
        exists = count.nextRow() && count.int64(0) > 0;
    }
    if (!exists) {
        BoundStatement insert =
            statement("insert into levelInfo(levelID,userID,time,star,money,score)values(?1,?2,?3,?4,?5,?6)");
        insert.bind(1, std::int64_t{levelID}).bind(2, std::int64_t{userID}).bind(3, static_cast<double>(time));
        insert.bind(4, std::int64_t{star}).bind(5, std::int64_t{money}).bind(6, std::int64_t{score});
        const int rc = insert.step();
        return lastResult_ = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    float stored = 0;
    {
        BoundStatement select = statement("select time from levelInfo where (levelID=?1 and userID=?2)");
        select.bind(1, std::int64_t{levelID}).bind(2, std::int64_t{userID});
        if (select.nextRow()) stored = static_cast<float>(select.real(0));
    }
    // Written as a negation so that a time that is not a number, which compares false with
    // everything, also leaves the row alone.
    if (!(time < stored)) return 0;  // a shorter time is the better result
    BoundStatement update = statement(
        "update levelInfo set levelID=?1,userID=?2,time=?3,star=?4,money=?5,score=?6 where(levelID=?1 and userID=?2)");
    update.bind(1, std::int64_t{levelID}).bind(2, std::int64_t{userID}).bind(3, static_cast<double>(time));
    update.bind(4, std::int64_t{star}).bind(5, std::int64_t{money}).bind(6, std::int64_t{score});
    const int rc = update.step();
    return lastResult_ = rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Counts rows from 0 and columns by position. A missing row, a column past the last or a table
// that cannot be read gives 0, so a caller cannot tell these from a stored 0.
std::int64_t DBHandler::userInfoCell(int row, int column) {
    if (row < 0) return 0;
    BoundStatement rows = statement("select * from userInfo limit 1 offset ?1");
    rows.bind(1, std::int64_t{row});
    return rows.nextRow() && column < rows.columns() ? rows.int64(column) : 0;
}

// Moves the money of the row with ID 1 to the user and then clears that row: with 50 there and 200
// at user 3, the user ends with 250. The total score only goes up: a stored 80 becomes 120 when
// the levels add up to 120, and stays 80 when they add up to 60.
int DBHandler::updateUserInfo(int userID) {
    if (!db_) return SQLITE_MISUSE;
    execute(kCreateLevelInfo);
    execute(kCreateUserInfo);
    std::int64_t scoreSum = 0;
    {
        BoundStatement sum = statement("select sum(score) from levelInfo where userID=?1");
        sum.bind(1, std::int64_t{userID});
        if (sum.nextRow()) scoreSum = sum.int64(0);
    }
    // Row userID - 1 is the user's only while the IDs run from 1 without gaps. The cells are read
    // before any update, since the last statement sets the first row's money to 0.
    const std::int64_t storedScore = userInfoCell(userID - 1, 3);
    const std::int64_t newMoney = userInfoCell(userID - 1, 2) + userInfoCell(0, 2);
    int rc = SQLITE_OK;
    if (storedScore < scoreSum) {
        BoundStatement update = statement("update userInfo set totalMoney=?1,totalScore=?2 where(ID=?3)");
        update.bind(1, newMoney).bind(2, scoreSum).bind(3, std::int64_t{userID});
        rc = update.step();
    } else {
        BoundStatement update = statement("update userInfo set totalMoney=?1 where(ID=?2)");
        update.bind(1, newMoney).bind(2, std::int64_t{userID});
        rc = update.step();
    }
    lastResult_ = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return execute("update userInfo set totalMoney=0,totalScore=0,identifier='' where ID=1");
}

namespace {

// Goes by the type stored in the cell, not the column's declared one, so one column can give
// different JSON types from row to row.
nlohmann::json columnValue(sqlite3_stmt* raw, int column) {
    switch (sqlite3_column_type(raw, column)) {
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(raw, column));
        case SQLITE_FLOAT: return sqlite3_column_double(raw, column);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            // The length comes from SQLite and not from the first zero byte, so a text with a zero
            // inside is kept whole. It is asked for after sqlite3_column_text, which may have
            // converted the text to UTF-8.
            return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, column)));
        }
        case SQLITE_BLOB: {
            static const char digits[] = "0123456789abcdef";
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(raw, column));
            std::string hex;
            for (int i = 0, n = sqlite3_column_bytes(raw, column); i < n; ++i) {
                // The high half comes first: the byte 0x3f gives "3f". In the JSON a blob then
                // looks like a text of hex digits.
                hex += digits[bytes[i] >> 4];
                hex += digits[bytes[i] & 15];
            }
            return hex;
        }
        default: return nullptr;
    }
}

// Table names come from the file, so they are quoted as identifiers, never pasted raw.
std::string quotedIdentifier(const std::string& name) {
    // A quote inside the name is doubled, as SQL asks: a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Every table as rows; `failure` is the first code that kept a table (or the list of them)
// from being read whole, SQLITE_OK when nothing did.
nlohmann::json readTables(sqlite3* db, int& failure) {
    failure = SQLITE_OK;
    nlohmann::json tables = nlohmann::json::object();
    std::vector<std::string> names;
    sqlite3_stmt* list = nullptr;
    int rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                                    "order by name", -1, &list, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(list)) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    // The stepping ends with SQLITE_DONE when the list was read whole; any other code, the
    // prepare's included, is the failure.
    if (rc != SQLITE_DONE) failure = rc;
    sqlite3_finalize(list);
    for (const std::string& name : names) {
        nlohmann::json rows = nlohmann::json::array();
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db, ("select * from " + quotedIdentifier(name)).c_str(), -1, &select, nullptr);
        if (rc == SQLITE_OK) {
            const int columns = sqlite3_column_count(select);
            while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
                nlohmann::json row = nlohmann::json::array();
                for (int c = 0; c < columns; ++c) row.push_back(columnValue(select, c));
                rows.push_back(std::move(row));
            }
        }
        // Only the first failure is kept, and the tables after it are still read. The one that
        // failed stays in the result with the rows it gave until then, so the result is complete
        // only when `failure` is SQLITE_OK.
        if (rc != SQLITE_DONE && failure == SQLITE_OK) failure = rc;
        sqlite3_finalize(select);
        tables[name] = std::move(rows);
    }
    return tables;
}

}  // namespace

// Drops the failure, so an unreadable file can look like one with few tables or none;
// readableTablesOf() is for callers who must tell them apart.
nlohmann::json DBHandler::tablesOf(const std::string& path, bool ownConnection) {
    int failure = SQLITE_OK;
    return readTablesAt(path, ownConnection, failure);
}

// Gives either all the tables or nullopt with the reason in `error`, never a part of them. A
// missing file is not an error here: it gives an empty object.
std::optional<nlohmann::json> DBHandler::readableTablesOf(const std::string& path, std::string& error,
                                                          bool ownConnection) {
    std::string what;
    if (kindOf(path, what) == PathKind::NotRegular || kindOf(path, what) == PathKind::DanglingLink) {
        error = "it is " + what;
        return std::nullopt;
    }
    int failure = SQLITE_OK;
    nlohmann::json tables = readTablesAt(path, ownConnection, failure);
    if (failure == SQLITE_OK) return tables;
    error = sqlite3_errstr(failure);
    return std::nullopt;
}

nlohmann::json DBHandler::readTablesAt(const std::string& path, bool ownConnection, int& failure) {
    failure = SQLITE_OK;
    // The game's connection holds the file with an exclusive lock, so a second one could find it
    // busy. The tables are read through the open connection unless the caller asks for one of its
    // own.
    if (const DBHandler* held = ownConnection ? nullptr : holding(path)) return readTables(held->db_, failure);
    std::string what;
    if (kindOf(path, what) != PathKind::Regular) return nlohmann::json::object();
    std::string read = path;
    std::filesystem::path copy;
    if (ownConnection) {
        // The books are held by the game that has them open: a copy of the file and its log is
        // what a reader would find on disk now.
        std::error_code ec;
        // mkdtemp writes the folder's final name over the X's in this string, so it must be a
        // buffer that can be changed.
        std::string folder = (std::filesystem::temp_directory_path(ec) / "gvbooks-XXXXXX").string();
        if (ec || !::mkdtemp(folder.data())) {
            failure = SQLITE_CANTOPEN;
            return nlohmann::json::object();
        }
        // Set only once the folder has been made: a non-empty `copy` is what allows the remove_all
        // at the end, which must never reach the books' own path.
        copy = folder;
        read = (copy / kFileName).string();
        std::filesystem::copy_file(path, read, ec);
        // The log gets the name SQLite expects beside the copy, so commits that are not yet in the
        // main file are read too. Having no log is fine.
        if (!ec && std::filesystem::exists(path + kLogSuffix, ec))
            std::filesystem::copy_file(path + kLogSuffix, read + kLogSuffix, ec);
        if (ec) failure = SQLITE_IOERR;
    }
    sqlite3* db = nullptr;
    nlohmann::json tables = nlohmann::json::object();
    if (failure == SQLITE_OK) failure = sqlite3_open_v2(read.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (failure == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        tables = readTables(db, failure);
    }
    // Reached on every way through: closing null does nothing, and a connection from a failed open
    // is released here as well.
    sqlite3_close(db);
    if (!copy.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(copy, ec);
    }
    return tables;
}

// Gives "ok" for a sound file, otherwise words for what is wrong: the first problem found,
// SQLite's error text, "missing", or what lies at the path instead, such as "a folder".
// integrity_check takes longer than the quick_check made at opening, as it also compares the
// indexes with their tables.
std::string DBHandler::integrityOf(const std::string& path) {
    std::string what;
    if (kindOf(path, what) != PathKind::Regular) return what.empty() ? "missing" : what;
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : sqlite3_errstr(rc);
        sqlite3_finalize(check);
    } else {
        verdict = "cannot be opened";
    }
    sqlite3_close(db);
    return verdict;
}
