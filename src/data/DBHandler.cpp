#include "data/DBHandler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "gv/Files.h"
#include "gv/Log.h"

namespace {

DBHandler* gShared = nullptr;

// Created on first use by updateValueInfo / updateUserInfo; cells are read by position, so
// the column order is part of the format (userInfo: 0 ID, 2 totalMoney, 3 totalScore).
constexpr const char* kCreateLevelInfo =
    "create table if not exists levelInfo(levelID integer, userID integer, time real, "
    "star integer, money integer, score integer)";
constexpr const char* kCreateUserInfo =
    "create table if not exists userInfo(ID integer primary key autoincrement, "
    "identifier text, totalMoney integer, totalScore integer)";

template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// First column of the first row of a query as a double / int, 0 when there is none.
double firstCellDouble(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    double value = 0.0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

int firstCellInt(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

std::string currentPath() { return gv::Files::instance().getWritablePath() + DBHandler::kFileName; }

}  // namespace

int isExisted(void* flag, int columns, char** values, char**) {
    *static_cast<bool*>(flag) = columns > 0 && values[0] && values[0][0] != '0';
    return 0;
}

DBHandler* DBHandler::sharedDBHandler() {
    if (gShared && gShared->path_ != currentPath()) resetShared();
    if (!gShared) new DBHandler();  // registers itself
    return gShared;
}

void DBHandler::resetShared() {
    if (DBHandler* old = gShared) {
        gShared = nullptr;
        old->release();
    }
}

DBHandler::DBHandler() {
    gv::Node::init();
    gShared = this;
    open();
}

DBHandler::~DBHandler() {
    close();
    if (gShared == this) gShared = nullptr;
}

void DBHandler::dumpGame(nlohmann::json& out) const {
    out["lastResult"] = lastResult_;
    out["open"] = db_ != nullptr;
}

int DBHandler::open() {
    close();
    path_ = currentPath();
    replacedDamagedStore_ = false;
    lastResult_ = openFile();
    if (lastResult_ != SQLITE_OK) {
        gv::log("cannot open the store's books %s: %s; this run keeps no books", path_.c_str(),
                db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(lastResult_));
        return lastResult_;
    }
    const std::string fault = unreadableReason();
    if (fault.empty()) return lastResult_;
    // A file we cannot read as our books is never deleted: it is kept beside a new one.
    close();
    std::string aside = path_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 2; gv::Files::exists(aside); ++n)  // never over an earlier one
        aside = path_ + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        gv::log("the store's books %s cannot be read (%s) and cannot be moved aside: %s", path_.c_str(),
                fault.c_str(), std::strerror(errno));
        lastResult_ = openFile();
        return lastResult_;
    }
    for (const char* journal : {"-wal", "-shm"})
        std::rename((path_ + journal).c_str(), (aside + journal).c_str());  // may not exist
    gv::log("the store's books %s cannot be read (%s); kept as %s, a new store is opened", path_.c_str(),
            fault.c_str(), aside.c_str());
    replacedDamagedStore_ = true;
    lastResult_ = openFile();
    return lastResult_;
}

int DBHandler::openFile() {
    int rc = sqlite3_open(path_.c_str(), &db_);
    if (rc != SQLITE_OK) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The write-ahead log with a full sync makes every committed booking durable at one
    // sync per transaction, and lets the game keep reading while another process writes.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return rc;
}

std::string DBHandler::unreadableReason() {
    sqlite3_stmt* stmt = nullptr;
    std::string verdict;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    // Another process holding the file is not damage; the busy handling covers it.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return {};
    if (rc != SQLITE_ROW) return sqlite3_errstr(rc);
    if (verdict != "ok") return "damaged: " + verdict;
    // The ledger's cells are read by position, so a table of another shape would be misread.
    static const std::pair<const char*, std::vector<std::string>> kShapes[] = {
        {"gameInfo", {"ID", "month", "day", "money", "year"}},
        {"storeInfo", {"ID", "openMonth", "openDay", "count", "openYear"}}};
    bool present[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& [table, columns] = kShapes[i];
        std::vector<std::string> found;
        if (sqlite3_prepare_v2(db_, (std::string("PRAGMA table_info(") + table + ")").c_str(), -1, &stmt, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        if (!found.empty() && found != columns) return std::string("table ") + table + " has other columns";
        present[i] = !found.empty();
    }
    // A store without its ledger cannot be rebuilt: storeInfo's count would not match.
    // (A ledger without storeInfo is a first launch, which writes the store row again.)
    if (present[1] && !present[0]) return "table gameInfo is missing";
    return {};
}

void DBHandler::close() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

int DBHandler::execute(const char* sql) {
    if (!db_ || !sql) return lastResult_ = SQLITE_MISUSE;
    int rc = SQLITE_BUSY;
    // Each attempt already waits up to the busy time-out; a lock held for ever by another
    // process costs a bounded wait, then the caller goes on.
    for (int attempt = 0; attempt < kMaxBusyAttempts && rc == SQLITE_BUSY; ++attempt)
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return lastResult_ = rc;
}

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
    const std::string sql =
        std::string("select count(type) from sqlite_master where type='table' and name='") + table + "'";
    bool exists = false;
    sqlite3_exec(db_, sql.c_str(), isExisted, &exists, nullptr);
    return exists;
}

bool DBHandler::isRecordExisted(const char* table, int id) {
    if (!db_ || !isPlainIdentifier(table)) return false;
    bool exists = false;
    sqlite3_exec(db_, format("select count(*) from %s where ID = %d", table, id).c_str(), isExisted,
                 &exists, nullptr);
    return exists;
}

sqlite3_stmt* DBHandler::stepToCell(const char* table, int row, int column) {
    if (!db_ || !isPlainIdentifier(table) || row < 0 || column < 0) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("select * from ") + table;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (column >= sqlite3_column_count(stmt)) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (int i = 0;; ++i) {
        if (sqlite3_step(stmt) != SQLITE_ROW) break;
        if (i == row) return stmt;
    }
    sqlite3_finalize(stmt);
    return nullptr;
}

int DBHandler::getInt(const char* table, int row, int column) {
    sqlite3_stmt* stmt = stepToCell(table, row, column);
    if (!stmt) return 0;
    const int value = sqlite3_column_int(stmt, column);
    sqlite3_finalize(stmt);
    return value;
}

double DBHandler::getDouble(const char* table, int row, int column) {
    sqlite3_stmt* stmt = stepToCell(table, row, column);
    if (!stmt) return 0.0;
    const double value = sqlite3_column_double(stmt, column);
    sqlite3_finalize(stmt);
    return value;
}

std::string DBHandler::getText(const char* table, int row, int column) {
    sqlite3_stmt* stmt = stepToCell(table, row, column);
    if (!stmt) return {};
    const unsigned char* text = sqlite3_column_text(stmt, column);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(stmt);
    return value;
}

int DBHandler::updateValueInfo(int levelID, int userID, float time, int star, int money, int score) {
    if (!db_) return SQLITE_MISUSE;
    execute(kCreateLevelInfo);
    bool exists = false;
    sqlite3_exec(db_,
                 format("select count(*) from levelInfo where (levelID=%d and userID=%d)", levelID, userID).c_str(),
                 isExisted, &exists, nullptr);
    if (!exists)
        return execute(format("insert into levelInfo(levelID,userID,time,star,money,score)values(%d,%d,%f,%d,%d,%d)",
                              levelID, userID, static_cast<double>(time), star, money, score)
                           .c_str());
    const float stored = static_cast<float>(
        firstCellDouble(db_, format("select time from levelInfo where (levelID=%d and userID=%d)", levelID, userID)));
    if (!(time < stored)) return 0;  // a shorter time is the better result
    return execute(format("update levelInfo set levelID=%d,userID=%d,time=%f,star=%d,money=%d,score=%d "
                          "where(levelID=%d and userID=%d)",
                          levelID, userID, static_cast<double>(time), star, money, score, levelID, userID)
                       .c_str());
}

int DBHandler::updateUserInfo(int userID) {
    if (!db_) return SQLITE_MISUSE;
    execute(kCreateLevelInfo);
    execute(kCreateUserInfo);
    const int scoreSum = firstCellInt(db_, format("select sum(score) from levelInfo where userID=%d", userID));
    const int storedScore = getInt("userInfo", userID - 1, 3);
    const int scratchMoney = getInt("userInfo", 0, 2);
    const int newMoney = getInt("userInfo", userID - 1, 2) + scratchMoney;
    if (storedScore < scoreSum)
        execute(format("update userInfo set totalMoney=%d,totalScore=%d where(ID=%d)", newMoney, scoreSum, userID).c_str());
    else
        execute(format("update userInfo set totalMoney=%d where(ID=%d)", newMoney, userID).c_str());
    return execute("update userInfo set totalMoney=0,totalScore=0,identifier='' where ID=1");
}
