#pragma once
// Shared set-up of the store tests: a fresh engine and a fresh database per test, a way to
// "restart the process" on another day, and direct looks into User.db.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "TestEnv.h"
#include "app/GameSession.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"

namespace datatest {

using Rows = std::vector<std::vector<int>>;

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : env(gvtest::localTimeOf(2026, 3, 10)) {}

    // The game's ledger: the application's once the test has launched the game, the test's own
    // before.
    static Ledger& books() { return Ledger::current(); }

    std::string dbPath() const { return env.dataDir + "/User.db"; }

    // Launches the game as a new process would on that local date and time: a new session
    // reads the preferences back from disk and launches the game as the runner does.
    void launchAt(int year, int month, int day, int hour = 12) {
        newSession();
        gv::Clock::instance().setNow(gvtest::localTimeOf(year, month, day, hour));
        session->launch({});
        env.frames(1);
    }
    // The run before ends (the test's own ledger with it) and a new one begins on the test's
    // folder, as a new process's, not launched yet.
    GameSession& newSession() {
        own.reset();
        session.reset();
        env.engine.reset();
        GameSession::Setup setup;
        setup.resourceDir = GV_RES_DIR;
        setup.writableDir = env.dataDir;
        setup.imageDecoder = gv::DesktopMedia::imageDecoder();
        setup.fontRasterizer = gv::DesktopMedia::fontRasterizer();
        setup.logSyncedBehind = logSyncedBehind;
        session.emplace(std::move(setup));
        gv::Log::instance().setEcho(false);
        return *session;
    }
    void setDate(int year, int month, int day, int hour = 12) {
        gv::Clock::instance().setNow(gvtest::localTimeOf(year, month, day, hour));
    }

    // Integer rows of a query on the game's own connection, through the handler.
    Rows query(const char* sql) const {
        Rows rows;
        BoundStatement stmt = Ledger::current().store().statement(sql);
        if (!stmt.isPrepared()) {
            ADD_FAILURE() << "cannot prepare " << sql;
            return rows;
        }
        while (stmt.nextRow()) {
            std::vector<int> row;
            for (int c = 0; c < stmt.columns(); ++c) row.push_back(stmt.int32(c));
            rows.push_back(row);
        }
        return rows;
    }
    // (year, month, day, money) of every ledger day, oldest first.
    Rows ledger() const { return query("select year, month, day, money from gameInfo"); }
    int storedCount() const { return books().dayCount(); }

    bool logSyncedBehind = false;  // what the host asks of the books at every launch
    gvtest::TestEnv env;
    std::optional<Ledger> own{std::in_place};
    std::optional<GameSession> session;  // once launched
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Output of the sqlite3 command-line tool on a file (rows "a|b|c"), bounded in time.
inline std::string sqliteCli(const std::string& dbFile, const std::string& sql) {
    const std::string command = "timeout 20 sqlite3 -batch -noheader '" + dbFile + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe)) out += buf;
        pclose(pipe);
    }
    return out;
}

// The same, on a copy of the file and its log as they lie on disk now: the game holds its books
// to itself while it has them open, so no other program can read them then.
inline std::string sqliteOnDisk(const std::string& dbFile, const std::string& sql) {
    const std::filesystem::path copy = gvtest::makeTempFolder("gvbooks");
    std::filesystem::copy_file(dbFile, copy / "User.db");
    if (std::filesystem::exists(dbFile + "-wal")) std::filesystem::copy_file(dbFile + "-wal", copy / "User.db-wal");
    const std::string out = sqliteCli((copy / "User.db").string(), sql);
    std::filesystem::remove_all(copy);
    return out;
}

}  // namespace datatest
