#include "data/BooksShape.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "data/MoneyBound.h"

namespace {

// One prepared statement for the length of a check.
class Query {
public:
    Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query& bind(int at, std::int64_t v) {
        sqlite3_bind_int64(stmt_, at, v);
        return *this;
    }
    Query& bind(int at, const char* v) {
        // SQLITE_TRANSIENT has SQLite copy the text, so the caller's string need not outlive the
        // call.
        sqlite3_bind_text(stmt_, at, v, -1, SQLITE_TRANSIENT);
        return *this;
    }
    // A table that is not there makes the prepare fail and leaves stmt_ null: no row comes, and
    // numbersFault() has nothing to report about it.
    bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    int int32(int column) const { return sqlite3_column_int(stmt_, column); }
    std::string text(int column) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return t ? t : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::string BooksShape::columnsFault(sqlite3* db) {
    static const std::pair<const char*, std::vector<std::string>> kShapes[] = {
        {"gameInfo", {"ID", "month", "day", "money", "year"}},
        {"storeInfo", {"ID", "openMonth", "openDay", "count", "openYear"}}};
    for (const auto& [table, columns] : kShapes) {
        std::vector<std::string> found;
        Query info(db, "select name from pragma_table_info(?1)");
        info.bind(1, table);
        while (info.row()) found.push_back(info.text(0));
        // The lists are compared in order, so the right names in another order fail too. No
        // columns at all means the table is absent, which passes.
        if (!found.empty() && found != columns) return std::string("table ") + table + " has other columns";
    }
    return {};
}

std::string BooksShape::numbersFault(sqlite3* db) {
    const std::string bound = std::to_string(MoneyBound::kMost);
    {
        // SQLite may store a real or a text in an integer column, so the type is tested beside the
        // range: 12.5 is a fault, null is not, and kMost itself still passes.
        Query s(db,
                "select year, month, day, money from gameInfo where typeof(money) not in ('integer', 'null') or "
                "money > ?1 or money < ?2 limit 1");
        s.bind(1, MoneyBound::kMost).bind(2, -MoneyBound::kMost);
        if (s.row()) {
            // Three ints of 11 characters, two dashes and the ending zero need 36 bytes.
            char day[40];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", s.int32(0), s.int32(1), s.int32(2));
            return "table gameInfo holds the money " + s.text(3) + " on " + day + ", not a whole number within " +
                   bound + " either way";
        }
    }
    Query s(db,
            "select count from storeInfo where typeof(count) not in ('integer', 'null') or count > ?1 or count < ?2 "
            "limit 1");
    s.bind(1, MoneyBound::kMost).bind(2, -MoneyBound::kMost);
    if (s.row()) return "table storeInfo holds the count " + s.text(0) + ", not a whole number within " + bound;
    return {};
}
