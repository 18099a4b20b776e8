#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <sqlite3.h>

#include "gv/Node.h"

// The one owner of User.db: runs statements and reads single cells by row and column.
// Missing tables, rows or failed statements read as 0 / 0.0 / false / empty text.
// Table names must be plain identifiers ([A-Za-z_][A-Za-z0-9_]*); any other name reads as
// not found, so no text but our own literals ever reaches a statement.
class DBHandler : public gv::Node {
public:
    // Each attempt of execute() waits up to kBusyTimeoutMs for another process's lock; after
    // kMaxBusyAttempts busy attempts (3 s in all) execute() gives up and returns SQLITE_BUSY.
    static constexpr int kBusyTimeoutMs = 500;
    static constexpr int kMaxBusyAttempts = 6;
    static constexpr const char* kFileName = "User.db";

    // Constructs (and opens) the handler when none exists, or when the writable folder has
    // changed since it was opened (each test's own folder gets its own User.db).
    static DBHandler* sharedDBHandler();
    // Closes and forgets the shared handler, so the next sharedDBHandler() opens the file of
    // the current writable folder afresh (tests; launch before it constructs its own).
    static void resetShared();
    DBHandler();                          // records itself as the shared handler, then open()
    ~DBHandler() override;
    const char* className() const override { return "DBHandler"; }
    void dumpGame(nlohmann::json& out) const override;

    // "<writable path>User.db", created when missing; busy time-out 500 ms; write-ahead log
    // with full sync, so a statement that returned SQLITE_OK survives a crash. A file that is
    // not a readable store (random bytes, cut short, a ledger table of another shape) is moved
    // aside to "User.db.bad-<unix time>", never deleted, with one log line, and a new one opened.
    int open();
    void close();
    // Runs the statement(s). A busy database is retried for a bounded time, then the busy
    // code is returned; any other failure returns at once.
    int execute(const char* sql);
    sqlite3* getDB() const { return db_; }
    int lastResult() const { return lastResult_; }
    const std::string& path() const { return path_; }
    // True when open() found damaged books, kept them aside and started a new store.
    bool replacedDamagedStore() const { return replacedDamagedStore_; }

    bool isTableExisted(const char* table);
    bool isRecordExisted(const char* table, int id);
    int getInt(const char* table, int row, int column);
    double getDouble(const char* table, int row, int column);
    std::string getText(const char* table, int row, int column);  // empty when not found
    // Keeps the best (shortest) time per level and user; 0 when nothing was written.
    int updateValueInfo(int levelID, int userID, float time, int star, int money, int score);
    // Adds the scratch row's money (user ID 1) to the user's total and raises its total score
    // to the sum of its level scores, then clears the scratch row.
    int updateUserInfo(int userID);

    static bool isPlainIdentifier(const char* name);

private:
    // sqlite3_open of path_ with the busy time-out and the journal settings.
    int openFile();
    // Why the open file cannot serve as the books (not a database, damaged, a ledger table of
    // another shape); empty when it can.
    std::string unreadableReason();
    // Prepares "select * from <table>" and steps to the row; nullptr when the table, the row
    // or the column is missing. The caller finalizes the statement it gets.
    sqlite3_stmt* stepToCell(const char* table, int row, int column);

    int lastResult_ = SQLITE_OK;
    sqlite3* db_ = nullptr;
    std::string path_;  // the file open()ed last
    bool replacedDamagedStore_ = false;
};

// Row call-back: *(bool*)flag = the first value does not start with '0'.
int isExisted(void* flag, int columns, char** values, char** names);
