// User.db shared with another process: the sqlite3 command-line tool holding a lock while the
// game books, and files written by one side read by the other.
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "data/PreferenceKeys.h"
#include "gv/Engine.h"

extern char** environ;

namespace {

using datatest::Rows;

// The sqlite3 tool holding an exclusive transaction on a file until release() (or the end of
// the test). It lives at most 60 s whatever happens to the test.
class CliLock {
public:
    explicit CliLock(const std::string& dbFile) {
        int toCli[2], fromCli[2];
        if (pipe(toCli) != 0 || pipe(fromCli) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toCli[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromCli[1], 1);
        posix_spawn_file_actions_addclose(&actions, toCli[1]);
        posix_spawn_file_actions_addclose(&actions, fromCli[0]);
        std::string file = dbFile;
        char* argv[] = {const_cast<char*>("timeout"), const_cast<char*>("60"), const_cast<char*>("sqlite3"),
                        const_cast<char*>("-batch"), file.data(), nullptr};
        if (posix_spawnp(&pid_, "timeout", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toCli[0]);
        close(fromCli[1]);
        in_ = toCli[1];
        out_ = fromCli[0];
        if (pid_ <= 0) return;
        const std::string script = "BEGIN EXCLUSIVE;\nSELECT 'locked';\n";
        if (write(in_, script.data(), script.size()) != static_cast<ssize_t>(script.size())) return;
        locked_ = readLine(10000) == "locked";
    }
    ~CliLock() { release(); }

    bool locked() const { return locked_; }
    // Ends the tool's input: it rolls back, lets go of the file and exits.
    void release() {
        if (in_ >= 0) close(in_);
        in_ = -1;
        if (pid_ > 0) {
            pollpid(10000);
            if (pid_ > 0) {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
        if (out_ >= 0) close(out_);
        out_ = -1;
        locked_ = false;
    }

private:
    std::string readLine(int timeoutMs) {
        std::string line;
        char c;
        pollfd fd{out_, POLLIN, 0};
        while (poll(&fd, 1, timeoutMs) > 0 && read(out_, &c, 1) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    // Waits for the exit by watching the tool's output close (it closes when the process ends).
    void pollpid(int timeoutMs) {
        char buf[256];
        pollfd fd{out_, POLLIN, 0};
        while (poll(&fd, 1, timeoutMs) > 0 && read(out_, buf, sizeof buf) > 0) {}
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
        else if (waitpid(pid_, nullptr, 0) == pid_) pid_ = -1;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool locked_ = false;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bound of execute(): six attempts of up to 500 ms, with room for a slow machine.
constexpr double kBusyBoundSeconds = 3.0;
constexpr double kSlack = 2.0;

class DatabaseLockTest : public datatest::StoreTest {
protected:
    int totalMoney() const { return gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0); }
};

TEST_F(DatabaseLockTest, LockedDatabaseDelaysABookingBoundedlyAndTheNextOneStoresIt) {
    launchAt(2026, 3, 10);
    ASSERT_TRUE(DailyLedger::book(10));

    CliLock lock(dbPath());
    ASSERT_TRUE(lock.locked());

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DailyLedger::book(16));
    const double waited = secondsSince(start);
    EXPECT_GE(waited, 1.0);  // it did wait for the other process
    EXPECT_LE(waited, kBusyBoundSeconds + kSlack);
    EXPECT_EQ(DailyLedger::pendingAmount(), 16);

    // Still responsive: reads work, a statement that fails for another reason returns at once,
    // and the frame loop goes on.
    EXPECT_EQ(DailyLedger::todaysMoney(), 10);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(DBHandler::sharedDBHandler()->execute("selec 1"), SQLITE_ERROR);
    EXPECT_LT(secondsSince(start), 0.4);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(DBHandler::sharedDBHandler()->execute("update gameInfo set money=0"), SQLITE_BUSY);
    EXPECT_LE(secondsSince(start), kBusyBoundSeconds + kSlack);
    const auto frames = gv::Director::instance().getTotalFrames();
    env.frames(3);
    EXPECT_EQ(gv::Director::instance().getTotalFrames(), frames + 3);
    EXPECT_EQ(totalMoney(), 5010);  // nothing booked half

    lock.release();
    EXPECT_TRUE(DailyLedger::book(14));
    EXPECT_EQ(DailyLedger::pendingAmount(), 0);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 40}}));
    EXPECT_EQ(totalMoney(), 5040);
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select money from gameInfo"), "40\n");
}

TEST_F(DatabaseLockTest, GameFileReadsBackInTheCommandLineTool) {
    launchAt(2026, 3, 9);
    ASSERT_TRUE(DailyLedger::book(120));
    launchAt(2026, 3, 10);
    ASSERT_TRUE(DailyLedger::book(-4));

    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select ID, month, day, money, year from gameInfo"),
              "1|3|9|120|2026\n2|3|10|-4|2026\n");
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select ID, openMonth, openDay, count, openYear from storeInfo"),
              "1|3|9|2|2026\n");
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "pragma integrity_check"), "ok\n");
}

TEST_F(DatabaseLockTest, FileMadeByTheCommandLineToolIsReadByTheGame) {
    const std::string script =
        "create table gameInfo(ID integer primary key autoincrement, month integer, day integer, money integer, "
        "year integer);"
        "create table storeInfo(ID integer primary key autoincrement, openMonth integer, openDay integer, "
        "count integer, openYear integer);"
        "insert into gameInfo (month, day, money, year) values(3,8,75,2026),(3,10,33,2026);"
        "insert into storeInfo (openMonth, openDay, count, openYear) values(3,8,2,2026);";
    ASSERT_EQ(datatest::sqliteCli(dbPath(), script), "");
    gv::PreferenceStore::instance().setInt(prefs::kTotalMoney, 5108);
    gv::PreferenceStore::instance().flush();

    launchAt(2026, 3, 10);  // today's row exists: nothing is added, no first launch
    EXPECT_EQ(DailyLedger::dayCount(), 2);
    EXPECT_EQ(DailyLedger::todaysMoney(), 33);
    EXPECT_EQ(DailyLedger::openingDay(), (DailyLedger::Date{2026, 3, 8}));
    EXPECT_EQ(DBHandler::sharedDBHandler()->getInt("gameInfo", 0, 3), 75);
    EXPECT_EQ(gv::Director::instance().getRunningScene()->getChildren().front()->className(),
              std::string("RQOpeningView"));
    ASSERT_TRUE(DailyLedger::book(5));
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select money from gameInfo where day=10"), "38\n");
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 5113);
}

}  // namespace
