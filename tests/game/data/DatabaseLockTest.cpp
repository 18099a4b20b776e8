// User.db shared with another process: the sqlite3 command-line tool holding a lock while the
// game books, and files written by one side read by the other.
#include <chrono>
#include <filesystem>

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
    explicit CliLock(const std::string& dbFile, const std::string& hold = "BEGIN EXCLUSIVE;\n") {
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
        const std::string script = hold + "SELECT 'locked';\n";
        if (write(in_, script.data(), script.size()) != static_cast<ssize_t>(script.size())) return;
        for (int line = 0; line < 4 && !locked_; ++line) locked_ = readLine(10000) == "locked";  // after any pragma's echo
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

// A locked file may cost the one thread a few milliseconds, never seconds; generous for a
// loaded machine.
constexpr double kLockBoundSeconds = 0.25;

// The second kind of lock: the other program keeps the whole file to itself.
const std::string kExclusiveMode = "PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nupdate gameInfo set money=money;\n";

class DatabaseLockTest : public datatest::StoreTest {
protected:
    int totalMoney() const { return gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0); }
    std::string log() {
        std::string all;
        for (const std::string& line : gv::Log::instance().take()) all += line + "\n";
        return all;
    }
    std::string pendingPath() const { return env.dataDir + "/" + PendingBookings::kFileName; }
    // The game holds its books to itself while it has them open: another program can take them
    // only while they are closed, at a launch or when the game opens them again (as the next
    // booking does here).
    static void closeForOtherPrograms() { books().closeStore(); }
};

TEST_F(DatabaseLockTest, BookingsWaitInOrderWhileLockedAndTheFramesWriteThem) {
    launchAt(2026, 3, 10);
    ASSERT_EQ(books().book(10).outcome, Ledger::Booking::Stored);

    closeForOtherPrograms();
    CliLock lock(dbPath());
    ASSERT_TRUE(lock.locked());
    log();
    auto start = std::chrono::steady_clock::now();
    // Waiting, not stored: never said to be. What waits counts in what the game shows.
    const Ledger::Receipt first = books().book(16), second = books().book(-2);
    EXPECT_LT(secondsSince(start), kLockBoundSeconds);
    EXPECT_EQ(first.outcome, Ledger::Booking::Waiting);
    EXPECT_EQ(second.outcome, Ledger::Booking::Waiting);
    EXPECT_EQ(first.dayMoney, 26);
    EXPECT_EQ(second.dayMoney, 24);
    EXPECT_EQ(second.cash, Ledger::kStartingCash + 24);
    EXPECT_EQ(books().pendingAmount(), 14);
    EXPECT_EQ(books().pendingCount(), 2);
    const std::string said = log();
    EXPECT_NE(said.find("bookings are waiting: the books " + dbPath() + " are locked by another program"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("bookings are waiting", said.find("bookings are waiting") + 1), std::string::npos)
        << "said once";

    // The screens count what waits (today's row cannot be read while another program holds the
    // books: the row as the game last read it stands in); nothing is half-written; frames go on.
    EXPECT_EQ(books().todaysMoney(), 24);
    EXPECT_EQ(books().cash(), 5024);
    start = std::chrono::steady_clock::now();
    env.frames(60);
    EXPECT_LT(secondsSince(start), kLockBoundSeconds);
    EXPECT_EQ(totalMoney(), 5010);
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select money from gameInfo"), "10\n");

    lock.release();
    std::vector<int> durable;
    books().setDurableListener([&](int amount, const Ledger::Date&) { durable.push_back(amount); });
    env.frames(Ledger::kRetryTicks + 1);  // the frame loop writes them, no booking needed
    books().setDurableListener(nullptr);
    EXPECT_EQ(durable, (std::vector<int>{16, -2}));
    EXPECT_EQ(books().pendingAmount(), 0);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 24}}));
    EXPECT_EQ(totalMoney(), 5024);
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select money from gameInfo; select cash from playerCash"), "24\n5024\n");
    EXPECT_FALSE(std::filesystem::exists(pendingPath()));
}

// The frame loop tries the books again every kRetryTicks frames from the booking that waits;
// frames of the background do not count.
TEST_F(DatabaseLockTest, WaitingBookingsAreTriedAgainEveryRetryInterval) {
    launchAt(2026, 3, 10);
    closeForOtherPrograms();
    CliLock lock(dbPath());
    ASSERT_TRUE(lock.locked());
    EXPECT_EQ(books().book(16).outcome, Ledger::Booking::Waiting);
    env.frames(Ledger::kRetryTicks);  // tried once, still locked
    lock.release();
    session->enterBackground();
    env.frames(3 * Ledger::kRetryTicks);
    session->enterForeground();
    env.frames(Ledger::kRetryTicks - 1);
    EXPECT_EQ(books().pendingCount(), 1);
    env.frames(1);
    EXPECT_EQ(books().pendingCount(), 0);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 16}}));
}

// Still locked when the game ends: the waiting bookings are kept beside the books, durably,
// and written by the next launch, once.
TEST_F(DatabaseLockTest, BookingsStillWaitingAtTheEndAreWrittenAtTheNextLaunch) {
    launchAt(2026, 3, 10);
    {
        closeForOtherPrograms();
        CliLock lock(dbPath());
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(books().book(30).outcome, Ledger::Booking::Waiting);
        EXPECT_EQ(books().book(12).outcome, Ledger::Booking::Waiting);
        books().close();
        EXPECT_TRUE(std::filesystem::exists(pendingPath()));
        EXPECT_NE(log().find("2 bookings (42 in all) wait in " + pendingPath()), std::string::npos);
    }
    launchAt(2026, 3, 10, 18);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 42}}));
    EXPECT_EQ(books().cash(), 5042);
    EXPECT_EQ(totalMoney(), 5042);
    EXPECT_FALSE(std::filesystem::exists(pendingPath()));
    launchAt(2026, 3, 10, 19);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 42}}));
}

// A pending file the books already took in (the game was killed before it could remove the
// file) is not written a second time.
TEST_F(DatabaseLockTest, APendingFileTheBooksTookInIsNotWrittenTwice) {
    launchAt(2026, 3, 10);
    {
        closeForOtherPrograms();
        CliLock lock(dbPath());
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(books().book(30).outcome, Ledger::Booking::Waiting);
    }
    const std::string kept = datatest::readWhole(pendingPath());
    ASSERT_FALSE(kept.empty());
    env.frames(Ledger::kRetryTicks + 1);
    ASSERT_EQ(ledger(), (Rows{{2026, 3, 10, 30}}));
    datatest::writeWhole(pendingPath(), kept);  // as if killed before the file went
    launchAt(2026, 3, 10, 18);
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 30}}));
    EXPECT_EQ(books().cash(), 5030);
    EXPECT_FALSE(std::filesystem::exists(pendingPath()));
}

// The same file found again by launches that find the books locked: what waits is kept beside
// them again, and the bookings the books took in before the kill are still never written twice,
// with or without new bookings, however many launches find the books locked.
TEST_F(DatabaseLockTest, APendingFileTheBooksTookInIsNotWrittenTwiceAfterLockedLaunches) {
    struct Case {
        const char* what;
        int lockedLaunches;
        std::vector<int> bookedInEach;
    };
    const Case cases[] = {
        {"locked at the next launch", 1, {}},
        {"locked at the next launch, new bookings", 1, {12, -2}},
        {"locked at two launches, new bookings in each", 2, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        books().close();
        std::filesystem::remove_all(env.dataDir);
        std::filesystem::create_directories(env.dataDir);
        launchAt(2026, 3, 10);
        {
            closeForOtherPrograms();
            CliLock lock(dbPath());
            ASSERT_TRUE(lock.locked());
            EXPECT_EQ(books().book(30).outcome, Ledger::Booking::Waiting);
        }
        const std::string kept = datatest::readWhole(pendingPath());
        ASSERT_FALSE(kept.empty());
        env.frames(Ledger::kRetryTicks + 1);
        ASSERT_EQ(ledger(), (Rows{{2026, 3, 10, 30}}));
        datatest::writeWhole(pendingPath(), kept);  // as if killed before the file went

        int booked = 30;
        for (int launch = 0; launch < c.lockedLaunches; ++launch) {
            closeForOtherPrograms();
            CliLock lock(dbPath());
            ASSERT_TRUE(lock.locked());
            launchAt(2026, 3, 10, 18 + launch);  // each launch as if the last one was killed
            for (int amount : c.bookedInEach) {
                EXPECT_EQ(books().book(amount).outcome, Ledger::Booking::Waiting);
                booked += amount;
            }
            EXPECT_TRUE(std::filesystem::exists(pendingPath()));
            if (launch + 1 == c.lockedLaunches) {
                lock.release();
                env.frames(Ledger::kRetryTicks + 1);
            }
        }
        EXPECT_EQ(books().pendingCount(), 0);
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, booked}}));
        EXPECT_EQ(books().cash(), 5000 + booked);
        EXPECT_FALSE(std::filesystem::exists(pendingPath()));
        launchAt(2026, 3, 10, 22);
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, booked}}));
        EXPECT_EQ(books().cash(), 5000 + booked);
    }
}

// Locked at launch, in either way another program can lock: start-up does not wait for the
// lock, the books are never taken for a first launch, and the cash copy stands in.
TEST_F(DatabaseLockTest, BooksLockedAtLaunchAreNeitherWaitedForNorTakenForNew) {
    for (const std::string& hold : {std::string("BEGIN EXCLUSIVE;\n"), kExclusiveMode}) {
        SCOPED_TRACE(hold);
        books().close();
        std::filesystem::remove_all(env.dataDir);
        std::filesystem::create_directories(env.dataDir);
        launchAt(2026, 3, 9);
        ASSERT_EQ(books().book(70).outcome, Ledger::Booking::Stored);
        books().close();
        CliLock lock(dbPath(), hold);
        ASSERT_TRUE(lock.locked());
        const auto start = std::chrono::steady_clock::now();
        launchAt(2026, 3, 10);
        EXPECT_LT(secondsSince(start), kLockBoundSeconds);
        EXPECT_STREQ(gv::Director::instance().getRunningScene()->getChildren().front()->className(), "RQOpeningView");
        EXPECT_EQ(books().cash(), 5070);
        EXPECT_EQ(books().book(5).outcome, Ledger::Booking::Waiting);
        lock.release();
        env.frames(Ledger::kRetryTicks + 1);
        EXPECT_EQ(books().pendingCount(), 0);
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 9, 70}, {2026, 3, 10, 5}}));
        EXPECT_EQ(books().cash(), 5075);
        EXPECT_EQ(totalMoney(), 5075);
    }
}

// While the game runs another program is told the books are locked, never shown a part of
// them, and finds no shared index beside them; once the game has closed them it reads them all.
TEST_F(DatabaseLockTest, GameFileReadsBackInTheCommandLineTool) {
    launchAt(2026, 3, 9);
    ASSERT_EQ(books().book(120).outcome, Ledger::Booking::Stored);
    launchAt(2026, 3, 10);
    ASSERT_EQ(books().book(-4).outcome, Ledger::Booking::Stored);
    EXPECT_NE(datatest::sqliteCli(dbPath(), "select money from gameInfo").find("database is locked"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-shm"));
    session->end();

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
    EXPECT_EQ(books().dayCount(), 2);
    EXPECT_EQ(books().todaysMoney(), 33);
    EXPECT_EQ(books().openingDay(), (Ledger::Date{2026, 3, 8}));
    EXPECT_EQ(books().moneyOn({2026, 3, 8}), 75);
    EXPECT_EQ(gv::Director::instance().getRunningScene()->getChildren().front()->className(),
              std::string("RQOpeningView"));
    ASSERT_EQ(books().book(5).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select money from gameInfo where day=10"), "38\n");
    EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), 5113);
}

}  // namespace
