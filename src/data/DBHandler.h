#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>
#include <sqlite3.h>

#include "data/BoundStatement.h"
#include "data/DataError.h"
#include "data/SaidOnce.h"
#include "gv/Node.h"

// The one owner of User.db: runs statements on it. Table names must be plain identifiers
// ([A-Za-z_][A-Za-z0-9_]*); any other name reads as not found. Every value reaches SQLite
// bound, and every statement is prepared once per connection and kept until the handler closes.
//
// The game's ledger owns the game's connection (Ledger::store()). While a handler holds a file
// open, the run's readers of that file (the dump, the bot's audit) read through it: the file is
// held to this connection alone then.
class DBHandler : public gv::Node {
public:
    // Statements run on the game's one thread (only the log's sync may run beside it), so a
    // lock held by another program may cost a frame only a few milliseconds: a busy attempt
    // gives up after this and the caller tries again later.
    static constexpr int kBusyTimeoutMs = 2;
    static constexpr int kMaxBusyAttempts = 1;
    static constexpr const char* kFileName = "User.db";
    // The files SQLite keeps beside the books: the write-ahead log, and the shared index of it
    // that other programs make (the game keeps its own index in memory).
    static constexpr const char* kLogSuffix = "-wal";
    static constexpr const char* kIndexSuffix = "-shm";
    // New books are made whole under this name beside the books, then moved into place.
    static constexpr const char* kMakingSuffix = ".new";
    // Below this much free room on the books' disk the write-ahead log is kept small: folded
    // into the file every kSmallLogPages pages instead of SQLite's 1000 (about 4 MB), and cut
    // back to kSmallLogBytes after each fold, so the log never takes the room bookings need.
    static constexpr unsigned long long kRoomyDiskBytes = 16ull << 20;
    static constexpr int kSmallLogPages = 16;
    static constexpr int kSmallLogBytes = 64 << 10;

    // What open() found.
    enum class FileState {
        Ready,       // open and writable
        New,         // there was no file: an empty store was created
        ReadOnly,    // readable, but nothing can be written to it now
        Unavailable  // cannot be read now (locked by another program, no way to open it)
    };

    // "<writable path>User.db": where the books of the current writable folder are.
    static std::string currentPath();

    DBHandler();  // not open yet: open() does that
    ~DBHandler() override;
    const char* className() const override { return "DBHandler"; }

    // "<writable path>User.db", created when missing; write-ahead log with a full sync, so
    // a statement that returned SQLITE_OK survives a crash, at one sync per transaction. The
    // connection holds the file to itself until it closes (exclusive locking: the log's index
    // is in this process's memory, never a shared-memory file that a full disk could fault), so
    // other programs read the books once the game has closed them.
    // Something that is not a regular file there (folder, pipe, device, a link to nothing) is
    // never opened: it is moved aside, and so is a log or an index beside it that is no file.
    // A file that is not a readable store (random bytes, cut short, a ledger table of another
    // shape) is moved aside to "User.db.bad-<unix time>", never deleted, with one log line, and
    // a new one opened. A lock, a full disk or a failing read is not damage: the file stays as
    // it is and fileState() says it cannot be used now.
    int open();
    void close();
    // Keeps the open file aside as damaged (one log line with `why` and `consequence`) and
    // opens a new, empty store in its place. False when it could not be moved.
    bool setAsideAndRenew(const std::string& why, const std::string& consequence);
    // Runs fixed statement text (no values in it). A busy database is retried a bounded
    // number of times, then the busy code is returned; any other failure returns at once.
    int execute(const char* sql);
    // The statement for fixed SQL text with ?-placeholders, prepared on first use and kept.
    BoundStatement statement(const char* sql);
    sqlite3* getDB() const { return db_; }
    int lastResult() const { return lastResult_; }
    const std::string& path() const { return path_; }
    FileState fileState() const { return state_; }
    // Grows each time this handler opens a file, so a reader can tell the same books from new ones.
    std::uint64_t generation() const { return generation_; }
    bool isOpen() const { return db_ != nullptr; }
    // True when the file holds nothing yet: it was there but empty, or there was none and
    // this open made it (its journal is set only once the books decide what it is).
    bool isEmptyFile() const { return emptyFile_; }
    // Makes the first books of an empty file: `fill` writes them, in one transaction, into a
    // file of their own beside the books, which is synced once and moved into place with one
    // sync of the folder; then they are opened. Killed anywhere, the books are either as empty
    // as before or whole. Nothing is left beside them when it fails.
    DataError createInPlace(const std::function<DataError(DBHandler&)>& fill);
    // Folds the write-ahead log into the file and cuts it to nothing (synced, as every
    // checkpoint); SQLite's code.
    int truncateLog();
    // From now on the log is kept small (see kRoomyDiskBytes); setJournal() asks for it on a
    // nearly full disk, the books when a write found the disk full.
    void keepLogSmall();
    // The journal the books are written with; open() sets it on every file that holds something.
    void useWriteAheadLog();
    // With the log synced behind (the desktop and the phone ask for it before the game starts;
    // the page does not), a commit writes the write-ahead log without waiting for the disk, and
    // the caller makes it durable (BooksSyncer) before it says a booking is stored. Otherwise
    // every commit syncs. The host's choice for every file opened from then on in its run.
    static void setLogSyncedBehind(bool on);
    // True when this file's commits wait for no sync: the write-ahead log is on and the log
    // is synced behind.
    bool logSyncedBehind() const { return logSyncedBehind_; }
    std::string logPath() const { return path_ + kLogSuffix; }
    // Why the log of the books just opened cannot be believed (recovery dropped committed frames
    // after a break in it, see LogCheck); empty when it is whole. Such books are closed without
    // folding the log, so both can be kept aside as they are.
    const std::string& logDamage() const { return logDamage_; }
    // True when open() found damaged books, kept them aside and started a new store.
    bool replacedDamagedStore() const { return replacedDamagedStore_; }

    bool isTableExisted(const char* table);
    // Keeps the best (shortest) time per level and user; 0 when nothing was written.
    int updateValueInfo(int levelID, int userID, float time, int star, int money, int score);
    // Adds the scratch row's money (user ID 1) to the user's total and raises its total score
    // to the sum of its level scores, then clears the scratch row.
    int updateUserInfo(int userID);

    // Every table of the store at `path` as rows of values, read on the run's connection when
    // one holds that file open, else through a read-only one that never waits for a lock. With
    // `ownConnection`, what lies on disk now, past the game's connection: a copy of the file and
    // its log, read apart (the game holds its books to itself while they are open).
    static nlohmann::json tablesOf(const std::string& path, bool ownConnection = false);
    // The same, but nothing when the tables could not all be read whole now (locked by another
    // program, not a regular file, damaged), with SQLite's reason in `error`; a missing file
    // reads as no tables.
    static std::optional<nlohmann::json> readableTablesOf(const std::string& path, std::string& error,
                                                          bool ownConnection = false);
    // SQLite's own verdict on the file at `path` ("ok" when whole), read as tablesOf reads.
    static std::string integrityOf(const std::string& path);

    static bool isPlainIdentifier(const char* name);

private:
    // sqlite3_open of path_ with the busy time-out and the journal settings.
    int openFile();
    void setJournal();
    // Why the open file cannot serve as the books (not a database, damaged, a ledger table of
    // another shape); empty when it can. Sets state_ when it cannot be read now.
    std::string unreadableReason();
    DataError fillNew(const std::function<DataError(DBHandler&)>& fill);
    // Removes what a kill left of books being made.
    void removeUnfinished() const;
    // Moves path_ (and its log files) to a free "<path>.bad-<time>" name.
    bool moveAside(std::string& aside);
    // Moves a log or index beside path_ that is not a regular file to its own ".bad-" name, said;
    // false (said once) when one cannot be moved.
    bool setAsideSideFilesThatAreNotFiles();
    // Exclusive locking, where the library keeps a write-ahead log and the file is writable.
    static void holdAlone(sqlite3* db);
    void checkLog();
    // tablesOf's reading; `failure` is the first SQLite code that kept something from being read.
    static nlohmann::json readTablesAt(const std::string& path, bool ownConnection, int& failure);
    // The `column`-th cell of userInfo's `row`-th row, in the table's own order (0 when missing):
    // its cells are read by position.
    std::int64_t userInfoCell(int row, int column);
    // The handler of this run that holds the file at `path` open, if one does.
    static const DBHandler* holding(const std::string& path);

    int lastResult_ = SQLITE_OK;
    sqlite3* db_ = nullptr;
    std::string path_;  // the file open()ed last
    std::string logDamage_;
    FileState state_ = FileState::Unavailable;
    bool replacedDamagedStore_ = false;
    bool emptyFile_ = false;
    bool logSyncedBehind_ = false;
    bool smallLog_ = false;
    std::uint64_t generation_ = 0;
    SaidOnce said_;  // a lock is said once, not at every attempt to open again
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};
