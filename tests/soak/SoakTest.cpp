// The whole program under load and abuse: the monkey over every screen, kills in the middle of
// a bot's shift, damaged files, and a clock that jumps while shifts run. Every run checks the
// books itself (the bot and the monkey exit non-zero when User.db or "totalMoney" disagree
// with what was booked); these tests add what only an outside observer can check.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "GrillvaneRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Sum of the "booked N on DAY" lines a run printed, each as the game acknowledged it.
int bookedIn(const std::string& log) {
    static const std::regex line("grillvane: booked (-?[0-9]+) on ");
    int sum = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        sum += std::stoi((*it)[1]);
    return sum;
}

// The money a collection announced last, when no booking followed it.
int unacknowledgedCollection(const std::string& log) {
    static const std::regex line("grillvane: (collecting|booked) (-?[0-9]+)");
    int pending = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        pending = (*it)[1] == "collecting" ? std::stoi((*it)[2]) : 0;
    return pending;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

int ledgerMoney(const std::string& path) {
    sqlite3* db = nullptr;
    int money = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "select total(money) from gameInfo", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            money = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return money;
}

std::vector<std::string> filesLike(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

RunResult autoplay(const std::string& data, const std::string& date, double seconds,
                   std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--autoplay", std::to_string(seconds)});
    return GrillvaneRun::script("date " + date + "\n", data, extra);
}

// A time zone for the runs this scope starts.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
    }
    ~TimeZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
    }

private:
    std::optional<std::string> old_;
};

}  // namespace

// The monkey runs long under the sanitizers; each run gets minutes, not the usual minute.
RunResult monkey(const std::string& data, const std::string& date, std::uint64_t events, const char* seed) {
    const std::string script = data + ".gvs";
    std::ofstream(script) << "date " << date << "\n";
    ChildProcess child({GrillvaneRun::program(), "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script",
                        script, "--monkey", std::to_string(events), "--seed", seed});
    RunResult result;
    result.exitCode = child.wait(std::chrono::minutes(8));
    result.err = child.err();
    return result;
}

std::string tail(const std::string& text) { return text.substr(text.size() > 4000 ? text.size() - 4000 : 0); }

TEST(Soak, MonkeyOverEveryScreenKeepsTheBooks) {
    TempDir dir;
    for (const char* seed : {"1", "2"}) {
        RunResult run = monkey(dir / ("data" + std::string(seed)), "2026-03-10 09:00:00", GV_MONKEY_EVENTS / 2, seed);
        EXPECT_EQ(run.exitCode, 0) << tail(run.err);
        EXPECT_NE(run.err.find("grillvane: monkey done"), std::string::npos) << "seed " << seed;
    }
}

TEST(Soak, MonkeyAcrossTheSpringClockChange) {
    TimeZone berlin("Europe/Berlin");
    TempDir dir;
    RunResult run = monkey(dir / "data", "2026-03-29 01:40:00", 10000, "9");
    EXPECT_EQ(run.exitCode, 0) << tail(run.err);
}

TEST(Soak, TheBotPlaysAWholeShiftWell) {
    TempDir dir;
    RunResult run = autoplay(dir / "data", "2026-03-10", 185);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.dumps.empty());
    EXPECT_NE(run.err.find("1 shifts ended"), std::string::npos) << run.err;
    const int booked = bookedIn(run.err);
    EXPECT_GT(booked, 300) << "a whole time-limited shift earns well";
    EXPECT_EQ(run.last()["db"]["gameInfo"].back()[3], booked);
    EXPECT_EQ(run.last()["prefs"]["totalMoney"], 5000 + booked);
    std::smatch unserved;
    const std::string err = run.err;
    ASSERT_TRUE(std::regex_search(err, unserved, std::regex("([0-9]+) customers unserved")));
    EXPECT_LE(std::stoi(unserved[1]), 1);
}

// The clock moves between and inside shifts; each run's bot checks every day's money.
TEST(Soak, ClockJumpsKeepTheLedger) {
    struct Case {
        const char* what;
        const char* date;
        double seconds;
    };
    const Case cases[] = {
        {"a shift that runs past midnight", "2026-03-10 23:58:30", 200},
        {"the clock set back a day", "2026-03-10 12:00:00", 60},
        {"and forward again", "2026-03-11 12:00:00", 60},
        {"two years on", "2028-03-11 12:00:00", 60},
        {"back to the first day", "2026-03-10 12:00:00", 60},
    };
    TempDir dir;
    for (const Case& c : cases) {
        RunResult run = autoplay(dir / "data", c.date, c.seconds);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        ASSERT_FALSE(run.dumps.empty()) << c.what;
        const json& db = run.last()["db"];
        std::set<std::string> days;
        for (const json& row : db["gameInfo"])
            EXPECT_TRUE(days.insert(row[4].dump() + "-" + row[1].dump() + "-" + row[2].dump()).second)
                << c.what << ": two rows for one day: " << db.dump();
        EXPECT_EQ(db["storeInfo"][0][3], db["gameInfo"].size()) << c.what;
    }
}

TEST(Soak, DaylightSavingChangeDuringAShift) {
    TimeZone berlin("Europe/Berlin");
    TempDir dir;
    for (const char* date : {"2026-03-29 01:58:00", "2026-10-25 02:58:00"}) {
        RunResult run = autoplay(dir / "data", date, 200);
        EXPECT_EQ(run.exitCode, 0) << date << "\n" << run.err;
        EXPECT_GT(bookedIn(run.err), 0) << date;
    }
}

// Killed at random moments while the bot plays: after every kill the books are whole and
// every booking the game had acknowledged is in them.
TEST(Soak, KilledMidShiftLosesNoAcknowledgedBooking) {
    constexpr int kKills = 200;
    const unsigned seed = 20260310;
    std::mt19937 random(seed);
    TempDir dir;
    const std::string data = dir / "data";
    ASSERT_EQ(autoplay(data, "2026-03-10", 10).exitCode, 0);  // the store is opened

    const std::string script = dir / "shift.gvs";
    std::ofstream(script) << "date 2026-03-10\n";
    int acknowledged = ledgerMoney(data + "/User.db");
    int cashDrift = 0;  // "totalMoney" behind the ledger by bookings a kill cut in half
    for (int kill = 0; kill < kKills; ++kill) {
        const std::string log = dir / "err.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::execl(GV_GRILLVANE, GV_GRILLVANE, "--headless", "--data-dir", data.c_str(), "--res-dir", GV_RES_DIR,
                    "--script", script.c_str(), "--autoplay", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        const int delayMs = std::uniform_int_distribution<int>(20, 400)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const std::string err = readFile(log);
        const std::string where = "kill " + std::to_string(kill) + " after " + std::to_string(delayMs) +
                                  " ms (seed " + std::to_string(seed) + ")";
        ASSERT_EQ(integrity(data + "/User.db"), "ok") << where;
        const json prefs = json::parse(readFile(data + "/preferences.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object() && prefs.contains("totalMoney")) << where;

        acknowledged += bookedIn(err);
        const int ledger = ledgerMoney(data + "/User.db");
        // The one booking in flight at the kill may or may not have been written.
        const int unacknowledged = ledger - acknowledged;
        const int pending = unacknowledgedCollection(err);
        EXPECT_TRUE(unacknowledged == 0 || unacknowledged == pending || (unacknowledged < 0 && unacknowledged >= -3))
            << where << ": the ledger holds " << ledger << ", " << acknowledged << " was acknowledged";
        acknowledged = ledger;

        const int drift = ledger - (prefs["totalMoney"].get<int>() - 5000);
        EXPECT_TRUE(drift == cashDrift || drift == cashDrift + unacknowledged)
            << where << ": totalMoney " << prefs["totalMoney"] << " against the ledger " << ledger;
        cashDrift = drift;
        if (HasFailure()) return;
    }
}

// Damaged files: the game starts and plays, the bad file is kept aside, one line says so.
TEST(Soak, DamagedFilesAreKeptAsideAndTheGamePlays) {
    struct Case {
        const char* what;
        std::function<void(const std::string& data, const std::string& res)> damage;
        const char* logLine;     // a line of stderr that says what happened
        const char* keptAside;   // prefix of the file kept in the data folder, or nullptr
        bool booksKept = true;   // false: there is nowhere to keep them, and the bot says so
        bool cashKept = false;   // the player's cash carries on over new books
    };
    auto rewrite = [](const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    auto sql = [](const std::string& path, const char* statement) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const Case cases[] = {
        {"User.db of random bytes",
         [&](auto& d, auto&) {
             // Without its write-ahead log, which would otherwise still hold every page.
             fs::remove(d + "/User.db-wal");
             fs::remove(d + "/User.db-shm");
             rewrite(d + "/User.db", noise);
         },
         "cannot be read (file is not a database)", "User.db.bad-", true, true},
        {"User.db cut short",
         [&](auto& d, auto&) {
             sql(d + "/User.db", "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE");
             fs::resize_file(d + "/User.db", fs::file_size(d + "/User.db") / 2 + 100);
         },
         "cannot be read", "User.db.bad-", true, true},
        {"gameInfo missing", [&](auto& d, auto&) { sql(d + "/User.db", "drop table gameInfo"); },
         "(table gameInfo is missing)", "User.db.bad-", true, true},
        {"gameInfo of another shape",
         [&](auto& d, auto&) { sql(d + "/User.db", "drop table gameInfo; create table gameInfo(ID integer, money integer)"); },
         "(table gameInfo has other columns)", "User.db.bad-", true, true},
        {"preferences of garbage", [&](auto& d, auto&) { rewrite(d + "/preferences.json", noise.substr(0, 300)); },
         "moved it aside to preferences.json.bad-", "preferences.json.bad-"},
        {"a data folder the books cannot be written to",
         [&](auto& d, auto&) {
             fs::remove_all(d);
             fs::create_directories(d + "/User.db");
         },
         "this run keeps no books", nullptr, false},
        {"a picture missing", [&](auto&, auto& r) { fs::remove(r + "/levelBk.png"); }, "levelBk.png", nullptr},
        {"a picture of garbage", [&](auto&, auto& r) { rewrite(r + "/RQChipsLayerPan1.png", noise.substr(0, 500)); },
         "RQChipsLayerPan1.png", nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string data = dir / "data", res = dir / "res";
        fs::copy(GV_RES_DIR, res, fs::copy_options::recursive);
        RunResult first = autoplay(data, "2026-03-09", 20);
        ASSERT_EQ(first.exitCode, 0) << c.what;
        const int cashBefore = first.last()["prefs"]["totalMoney"].get<int>();
        c.damage(data, res);
        std::vector<std::string> before;
        if (fs::is_directory(data))
            for (const auto& e : fs::directory_iterator(data)) before.push_back(readFile(e.path().string()));

        RunResult run = autoplay(data, "2026-03-10", 60, {"--res-dir", res});
        if (c.booksKept) {
            EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.err;
            EXPECT_NE(run.err.find("the books are wrong"), std::string::npos) << c.what;
        }
        EXPECT_GT(bookedIn(run.err), 0) << c.what << ": the shift was played";
        EXPECT_NE(run.err.find(c.logLine), std::string::npos) << c.what << "\n" << run.err;
        if (c.cashKept) {
            EXPECT_EQ(run.last()["prefs"]["totalMoney"].get<int>(), cashBefore + bookedIn(run.err)) << c.what;
        }
        if (c.keptAside) {
            const auto aside = filesLike(data, c.keptAside);
            ASSERT_EQ(aside.size(), 1u) << c.what;
            const std::string kept = readFile(aside.front());
            EXPECT_NE(std::find(before.begin(), before.end(), kept), before.end()) << c.what << ": kept as it was";
        }
    }
}
