// The books' code run once on a database in memory, by the loader's worker on an instance of
// its own (see loader.js): the browser compiles the page's code function by function as it is
// first called, and SQLite's parser, code generator and engine are most of what the first
// launch calls. Compiled on that worker, they are compiled for the page's own instance too.
// Plain C calls only: the worker's instance has no runtime behind its imports, so nothing here
// may throw, print or touch a file.
#include <emscripten.h>
#include <sqlite3.h>

namespace {

// What the books ask of SQLite on a first launch and in a shift, in kind: pragmas, the
// schema, a transaction of inserts with bound values, updates, selects with sums and orders.
const char* const kStatements[] = {
    "PRAGMA quick_check",
    "PRAGMA journal_size_limit=65536",
    "PRAGMA synchronous=FULL",
    "select count(type) from sqlite_master where type='table' and name='days'",
    "begin",
    "create table days(ID integer primary key autoincrement, month integer, day integer, money integer, year integer)",
    "create table cash(ID integer primary key, cash integer not null, token integer not null default 0)",
    ("create table if not exists levels(levelID integer, userID integer, time real, star integer, money integer, "
     "score integer)"),
    "commit",
    "select name from pragma_table_info('days')",
};

const char* const kBound[] = {
    "insert into days (month, day, money, year) values(?1,?2,?3,?4)",
    "insert into cash (ID, cash) values(?1, ?2)",
    "update days set money=?1 where ID=?2",
    "select ID, money from days where (year=?1 and month=?2 and day=?3)",
    "update cash set cash=?1 where ID=?2",
    "select cash, token from cash where ID=?1",
    "select count(*) from levels where (levelID=?1 and userID=?2)",
    "insert into levels(levelID,userID,time,star,money,score)values(?1,?2,?3,?4,?5,?6)",
    "select sum(score) from levels where userID=?1",
    "select month, day, money, year from days order by year, month, day, ID limit 4",
};

void run(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return;
    const int parameters = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= parameters; ++i) sqlite3_bind_int64(statement, i, i);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) sqlite3_column_int64(statement, c);
    }
    sqlite3_finalize(statement);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gv_warm_books() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return;
    for (const char* sql : kStatements) run(db, sql);
    run(db, "begin");
    for (const char* sql : kBound) run(db, sql);
    run(db, "commit");
    run(db, "PRAGMA integrity_check");
    sqlite3_close(db);
}
