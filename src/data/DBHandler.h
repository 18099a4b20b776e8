#pragma once
#include <string>

#include <sqlite3.h>

#include "gv/Node.h"

// The one owner of User.db: runs statements and reads single cells by row and column.
// Missing tables, rows or failed statements read as 0 / 0.0 / false / empty text.
class DBHandler : public gv::Node {
public:
    static DBHandler* sharedDBHandler();  // constructs (and opens) the handler when none exists
    DBHandler();                          // records itself as the shared handler, then open()
    ~DBHandler() override;
    const char* className() const override { return "DBHandler"; }

    int open();   // "<writable path>User.db", busy time-out 500 ms
    void close();
    // Runs the statement(s). A busy database is retried for a bounded time, then the busy
    // code is returned; any other failure returns at once.
    int execute(const char* sql);
    sqlite3* getDB() const { return db_; }
    int lastResult() const { return lastResult_; }

    bool isTableExisted(const char* table);
    bool isRecordExisted(const char* table, int id);
    int getInt(const char* table, int row, int column);
    double getDouble(const char* table, int row, int column);
    std::string getText(const char* table, int row, int column);
    int updateValueInfo(int levelID, int userID, float time, int star, int money, int score);
    int updateUserInfo(int userID);

private:
    int lastResult_ = SQLITE_OK;
    sqlite3* db_ = nullptr;
};

// Row call-back: *(bool*)flag = the first value does not start with '0'.
int isExisted(void* flag, int columns, char** values, char** names);
