// The whole program under load and abuse: the monkey over every screen, kills in the middle of
// a bot's shift, damaged files, and a clock that jumps while shifts run. Every run checks the
// books itself (the bot and the monkey exit non-zero when User.db or "totalMoney" disagree
// with what was booked); these tests add what only an outside observer can check.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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
#include "SoakFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using soak::bookedIn;
using soak::readFile;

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

// The clock set back between shifts (across a month, to 1970 by a battery that died, or by a
// time zone left behind at the same instant) and forward again: no day's row is lost while it
// lies after the clock's today, and the bot's own audit of every run holds.
TEST(Soak, AClockSetBackLosesNoDayAndTheBotsAuditHolds) {
    struct Run {
        const char* zone;
        const char* date;
    };
    const Run runs[] = {
        {"UTC-1", "2026-03-01 00:30:00"},   // the first of March an hour ahead of UTC
        {"UTC+10", "2026-02-28 13:30:00"},  // the same instant ten hours behind: still February
        {"UTC-1", "2026-03-10 12:00:00"},
        {"UTC-1", "2026-02-27 12:00:00"},   // set back across a month
        {"UTC-1", "1970-01-01 00:05:00"},   // a battery that died
        {"UTC-1", "2026-03-11 12:00:00"},   // and forward again
    };
    TempDir dir;
    std::map<std::string, long long> booked;  // by day, as the runs said
    for (const Run& r : runs) {
        SCOPED_TRACE(std::string(r.date) + " " + r.zone);
        TimeZone zone(r.zone);
        RunResult run = autoplay(dir / "data", r.date, 30);
        EXPECT_EQ(run.exitCode, 0) << tail(run.err);
        EXPECT_EQ(run.err.find("the books are wrong"), std::string::npos) << tail(run.err);
        static const std::regex line("grillvane: booked (-?[0-9]+) on ([0-9-]+)");
        for (auto it = std::sregex_iterator(run.err.begin(), run.err.end(), line); it != std::sregex_iterator(); ++it)
            booked[(*it)[2]] += std::stoll((*it)[1]);
        ASSERT_FALSE(run.dumps.empty());
        std::map<std::string, long long> rows;
        for (const json& row : run.last()["db"]["gameInfo"]) {
            char day[16];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", row[4].get<int>(), row[1].get<int>(), row[2].get<int>());
            rows[day] = row[3].get<long long>();
        }
        // Every day after the earliest clock so far up to the latest is still there, with what was booked on it.
        for (const char* kept : {"2026-03-01", "2026-03-10"})
            if (booked.count(kept)) {
                EXPECT_EQ(rows[kept], booked[kept]) << kept << " in " << run.last()["db"]["gameInfo"].dump();
            }
        EXPECT_EQ(run.last()["db"]["storeInfo"][0][3], run.last()["db"]["gameInfo"].size());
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

// Another program holds the books locked when the bot starts and lets go while it plays (or
// never): the bot's audit must not take books it could not read for empty ones. The game's
// stderr is not read while the lock goes, so the game (tracing every step) waits on its output
// then, well before the end of its play.
TEST(Soak, BooksLockedWhenTheBotStartsAreAuditedOnceTheyCanBeRead) {
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "the lock goes while the bot plays" : "the lock stays to the end");
        TempDir dir;
        const std::string data = dir / "data", script = dir / "day.gvs";
        ASSERT_EQ(autoplay(data, "2026-03-09", 20).exitCode, 0);
        std::ofstream(script) << "date 2026-03-10\n";

        ChildProcess holder({"/usr/bin/sqlite3", "-batch", data + "/User.db"});
        ASSERT_TRUE(holder.write("PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nupdate gameInfo set money=money;\n"
                                 "SELECT 'locked';\n"));
        bool locked = false;
        for (int line = 0; line < 4 && !locked; ++line) locked = holder.readLine() == "locked";
        ASSERT_TRUE(locked) << holder.err();

        ::setenv("GV_AUTOPLAY_TRACE", "1", 1);
        ChildProcess game({GrillvaneRun::program(), "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR,
                           "--script", script, "--autoplay", letGo ? "1200" : "60"});
        ::unsetenv("GV_AUTOPLAY_TRACE");
        ASSERT_TRUE(game.waitForErr("bookings are waiting: the books")) << game.err();
        if (letGo) {
            EXPECT_EQ(holder.wait(), 0) << holder.err();  // rolled back and gone: the books are free
        }

        EXPECT_EQ(game.wait(), 0) << tail(game.err());
        const std::string err = game.err();
        EXPECT_EQ(err.find("the books are wrong"), std::string::npos) << tail(err);
        EXPECT_EQ(err.find("the bookings that waited are now in the books") != std::string::npos, letGo);
        EXPECT_EQ(err.find("grillvane: autoplay: the books were not checked: the books could not be read") !=
                      std::string::npos,
                  !letGo)
            << tail(err);
    }
}
