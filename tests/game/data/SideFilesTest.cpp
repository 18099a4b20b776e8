// The files beside User.db and the numbers inside it are believed only once checked: a log a
// kill left whole or cut short is recovered as it is, one whose committed frames recovery
// would drop (a flipped bit) is kept aside with the books and the higher copy of the cash goes
// on; a log or an index that is no file is moved aside; a pending file that fails any check is
// kept aside unread; a day's money or count past the bounds is damage.
#include <filesystem>
#include <functional>
#include <regex>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DataTestSupport.h"
#include "data/PendingBookings.h"
#include "data/PreferenceKeys.h"
#include "gv/Engine.h"

namespace fs = std::filesystem;

namespace {

using datatest::Rows;

constexpr std::size_t kLogHeader = 32, kFrame = 24 + 4096;

class SideFilesTest : public datatest::StoreTest {
protected:
    std::string log() {
        std::string all;
        for (const std::string& line : gv::Log::instance().take()) all += line + "\n";
        return all;
    }
    // The names in the data folder that start with `prefix`.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(env.dataDir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A store opened on 2026-03-10 with 40 booked, closed as a quit closes it.
    void storeWith40() {
        launchAt(2026, 3, 10);
        ASSERT_EQ(books().book(40).outcome, Ledger::Booking::Stored);
        session->end();
    }
    // The data folder as a kill leaves it now: the files copied while the game holds them.
    fs::path killedCopy() {
        const fs::path copy = gvtest::makeTempFolder("gvkilled");
        for (const char* name : {"User.db", "User.db-wal", "preferences.json"})
            if (fs::exists(env.dataDir + "/" + name)) fs::copy_file(env.dataDir + "/" + name, copy / name);
        return copy;
    }
    // Ends the run and puts the killed copy in place of the folder.
    void restore(const fs::path& copy) {
        session->end();
        for (const auto& e : fs::directory_iterator(env.dataDir)) fs::remove_all(e.path());
        for (const auto& e : fs::directory_iterator(copy)) fs::copy_file(e.path(), env.dataDir / e.path().filename());
        fs::remove_all(copy);
    }
};

// Five bookings in one launch, each a transaction of two frames of the log (the day's row and
// the cash), left as a kill leaves them and changed as the case says.
TEST_F(SideFilesTest, ALogIsRecoveredAsItIsUnlessRecoveryWouldDropCommittedFrames) {
    struct Case {
        const char* what;
        std::function<void(std::string& log)> change;
        int foldAfter = 0;          // the log folded into the file after this many bookings (a new turn)
        bool copyBeforeBooking = false;  // "totalMoney" in the preferences as it was before the bookings
        bool damaged = false;
        int cash = 0;               // what the books hold after the next launch
        const char* said = nullptr;
    };
    const int amounts[] = {11, 12, 13, 14, 15};  // 5065 in all
    auto flip = [](std::size_t at) { return [at](std::string& log) { log[at] = static_cast<char>(log[at] ^ 0x10); }; };
    const Case cases[] = {
        {"left whole by a kill", nullptr, 0, false, false, 5065},
        {"its last frame torn by a kill", [](std::string& log) { log.resize(kLogHeader + 9 * kFrame + 100); }, 0, false,
         false, 5050, "the books win"},
        {"stale frames of an earlier turn after the new one", nullptr, 3, false, false, 5065},
        {"a bit flipped in the page of its third frame", flip(kLogHeader + 2 * kFrame + 24 + 700), 0, false, true, 5065,
         "breaks at frame 3 of 10 (a bad checksum), and committed frames follow it"},
        {"a bit flipped in the salt of its fifth frame", flip(kLogHeader + 4 * kFrame + 9), 0, false, true, 5065,
         "breaks at frame 5 of 10"},
        {"a bit flipped in its header", flip(17), 0, false, true, 5065, "the header of their log"},
        {"a bit flipped, and the preferences' copy older still", flip(kLogHeader + 2 * kFrame + 24 + 700), 0, true,
         true, 5011, "breaks at frame 3 of 10"},
        // Recovery drops only the last transaction, as after a torn frame: nothing says a bit
        // flipped there, and nothing after it is lost.
        {"a bit flipped in its last frame", flip(kLogHeader + 9 * kFrame + 24 + 700), 0, false, false, 5050,
         "the books win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        for (const auto& e : fs::directory_iterator(env.dataDir)) fs::remove_all(e.path());
        launchAt(2026, 3, 10, 9);
        session->end();
        launchAt(2026, 3, 10, 10);  // the log starts empty
        if (c.copyBeforeBooking) books().writeCashCopy();
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(books().book(amounts[i]).outcome, Ledger::Booking::Stored);
            if (i + 1 == c.foldAfter) {
                ASSERT_EQ(books().store().execute("PRAGMA wal_checkpoint(PASSIVE)"), SQLITE_OK);
            }
        }
        if (!c.copyBeforeBooking) books().writeCashCopy();
        const fs::path copy = killedCopy();
        std::string bytes = datatest::readWhole((copy / "User.db-wal").string());
        if (c.foldAfter == 0) {
            ASSERT_EQ(bytes.size(), kLogHeader + 10 * kFrame) << "five transactions of two frames";
        }
        if (c.change) c.change(bytes);
        datatest::writeWhole((copy / "User.db-wal").string(), bytes);
        restore(copy);
        log();

        launchAt(2026, 3, 10, 11);
        const std::string said = log();
        EXPECT_EQ(books().cash(), c.cash) << said;
        EXPECT_EQ(gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0), c.cash);
        if (c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        const std::vector<std::string> kept = named("User.db.bad-");
        if (!c.damaged) {
            EXPECT_TRUE(kept.empty()) << said;
            EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, c.cash - 5000}}));
            continue;
        }
        // The books and their log are kept as they were, side by side; new books go on with
        // the higher copy of the cash, said in one line.
        ASSERT_EQ(kept.size(), 2u) << said;
        EXPECT_EQ(kept[1], kept[0] + "-wal");
        EXPECT_EQ(datatest::readWhole(env.dataDir + "/" + kept[1]), bytes);
        EXPECT_NE(said.find("cannot be read (the"), std::string::npos) << said;
        EXPECT_NE(said.find("kept as " + env.dataDir + "/" + kept[0] + ", new books keep the cash " +
                            std::to_string(c.cash)),
                  std::string::npos)
            << said;
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 0}}));
        ASSERT_EQ(books().book(7).outcome, Ledger::Booking::Stored);
        EXPECT_EQ(books().cash(), c.cash + 7);
    }
}

// A log or an index beside the books that is no file: moved aside under a name of its own, said
// naming it, and the books open and take bookings as if it had not been there.
TEST_F(SideFilesTest, ALogOrIndexThatIsNoFileIsMovedAsideAndTheBooksGoOn) {
    struct Kind {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* said;
    };
    const Kind kinds[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a pipe"},
        {"a socket",
         [](const std::string& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un at{};
             at.sun_family = AF_UNIX;
             ASSERT_LT(p.size(), sizeof at.sun_path);
             std::strcpy(at.sun_path, p.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
             ::close(fd);
         },
         "is a socket"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"a link to /dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "is a device"},
        {"a link to nothing", [](const std::string& p) { fs::create_symlink(p + "-gone", p); }, "is a link to nothing"},
    };
    for (const char* suffix : {"-wal", "-shm"}) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(suffix) + " " + k.what);
            session.reset();
            for (const auto& e : fs::directory_iterator(env.dataDir)) fs::remove_all(e.path());
            storeWith40();
            const std::string side = dbPath() + suffix;
            k.make(side);
            if (HasFatalFailure()) return;
            log();

            launchAt(2026, 3, 10, 14);
            const std::string said = log();
            EXPECT_NE(said.find(side + " " + k.said + "; kept it as " + side + ".bad-"), std::string::npos) << said;
            EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
            const std::vector<std::string> aside = named(std::string("User.db") + suffix + ".bad-");
            ASSERT_EQ(aside.size(), 1u);
            struct stat st {};
            EXPECT_EQ(::lstat((env.dataDir + "/" + aside[0]).c_str(), &st), 0);
            EXPECT_EQ(S_ISREG(st.st_mode), false) << "moved as it was, never opened";
            ASSERT_EQ(books().book(7).outcome, Ledger::Booking::Stored);
            launchAt(2026, 3, 10, 15);
            EXPECT_EQ(books().cash(), 5047);
            EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 47}}));
        }
    }
}

// Bookings kept beside the books by an earlier run are written only when every line is one the
// game writes: anything else keeps the whole file aside, and none of it reaches the books.
TEST_F(SideFilesTest, APendingFileIsWrittenOnlyWhenEveryLineIsBelievable) {
    std::string tooLong = "token 7\n";
    while (tooLong.size() <= PendingBookings::kMostBytes) tooLong += "1 2026 3 10\n";
    struct Case {
        const char* what;
        std::string text;
        const char* why;  // nullptr: the file is written
        int cash;
    };
    const Case cases[] = {
        {"the game's own", "token 7\n12 2026 3 10\n-3 2026 2 11\ntoken 9\n5 2026 3 9\n", nullptr, 5054},
        {"amounts past what a shift books",
         "token 7\n2147483647 2026 3 10\n2147483647 2026 3 10\n2147483647 2026 3 10\n",
         "line 2 books 2147483647, more than one shift can", 5040},
        {"a waste charge past it", "token 7\n-1000001 2026 3 10\n", "line 2 books -1000001", 5040},
        {"a month 13", "token 7\n12 2026 13 1\n", "line 2 is dated 2026-13-01, no day of the calendar", 5040},
        {"the 30th of February", "token 7\n12 2026 2 30\n", "no day of the calendar", 5040},
        {"a day the month window has left", "token 7\n12 2026 2 10\n",
         "line 2 is dated 2026-02-10, outside the month that ends today (2026-03-10)", 5040},
        {"a day after today", "token 7\n12 2026 3 11\n", "outside the month that ends today", 5040},
        {"more than a day of waiting", tooLong, "bytes, more than a day of waiting", 5040},
        {"a token below zero", "token -5\n12 2026 3 10\n", "line 1 holds no token the game makes", 5040},
        {"a token past 63 bits", "token 18446744073709551615\n12 2026 3 10\n", "holds no token the game makes", 5040},
        {"a booking before any token", "12 2026 3 10\n", "line 1 comes before the first token", 5040},
        {"a word after a booking", "token 7\n12 2026 3 10 x\n", "line 2 is neither a token nor a booking", 5040},
        {"a sign the game never writes", "token 7\n+12 2026 3 10\n", "neither a token nor a booking", 5040},
        {"cut short", "token 7\n12 2026 3", "its last line is cut short", 5040},
        {"empty", "", "it is empty", 5040},
    };
    const std::string pending = env.dataDir + "/" + PendingBookings::kFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        for (const auto& e : fs::directory_iterator(env.dataDir)) fs::remove_all(e.path());
        storeWith40();
        datatest::writeWhole(pending, c.text);
        log();

        launchAt(2026, 3, 10, 14);
        const std::string said = log();
        EXPECT_EQ(books().cash(), c.cash) << said;
        EXPECT_FALSE(fs::exists(pending));
        const std::vector<std::string> aside = named(std::string(PendingBookings::kFileName) + ".bad-");
        if (!c.why) {
            EXPECT_TRUE(aside.empty()) << said;
            continue;
        }
        EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 40}}));
        EXPECT_NE(said.find(pending + " cannot be read ("), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
        EXPECT_NE(said.find("none of its bookings is written"), std::string::npos) << said;
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(datatest::readWhole(env.dataDir + "/" + aside[0]), c.text) << "kept as it was";
    }
}

// A day's money or the count of days past the bounds is damage: the books are kept aside with
// one line, the cash goes on, and the day takes bookings again.
TEST_F(SideFilesTest, NumbersPastTheBoundsInTheBooksAreDamage) {
    struct Case {
        const char* what;
        const char* statement;
        int day;  // the launch after the damage, in March 2026
        const char* said;
    };
    const Case cases[] = {
        {"a day's money of 9.2e18", "update gameInfo set money=9200000000000000000",  10,
         "(table gameInfo holds the money 9200000000000000000 on 2026-03-10, not a whole number within"},
        {"a day's money of -9.2e18", "update gameInfo set money=-9200000000000000000", 10,
         "holds the money -9200000000000000000"},
        {"a day's money that is no whole number", "update gameInfo set money=1e300", 10, "holds the money 1.0e+300"},
        {"the count at the top of 64 bits", "update storeInfo set count=9223372036854775807", 11,
         "(table storeInfo holds the count 9223372036854775807, not a whole number within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        for (const auto& e : fs::directory_iterator(env.dataDir)) fs::remove_all(e.path());
        storeWith40();
        ASSERT_EQ(datatest::sqliteCli(dbPath(), c.statement), "");
        log();

        launchAt(2026, 3, c.day);
        const std::string said = log();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("new books keep the cash 5040"), std::string::npos) << said;
        EXPECT_EQ(named("User.db.bad-").size(), 1u);
        EXPECT_EQ(books().dayCount(), static_cast<int>(books().days().size()));
        EXPECT_EQ(books().book(5).outcome, Ledger::Booking::Stored);
        EXPECT_EQ(books().todaysMoney(), 5);
        EXPECT_EQ(books().cash(), 5045);
    }
}

}  // namespace
