// Damaged and unusable files in the data folder, one table of cases: the game starts and plays,
// one line names the file and what the game does, the file is kept aside as it was (never
// overwritten), and the player's cash is kept: from the books when the preferences are damaged,
// from the preferences when the books are.
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GrillvaneRun.h"
#include "SoakFixture.h"
#include "data/DBHandler.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using soak::bookedIn;
using soak::readFile;

// The setpriv arguments in the run loop spell this same number out as text, for the user and for
// the group. The two must change together, or a run as this user no longer owns what chownAll gave
// it.
constexpr uid_t kNobody = 65534;

// Takes the second column of the first playerCash row. A missing or empty table gives -1, which
// the check after the first run turns into a plain failure instead of an index into an empty
// array.
long long booksCash(const std::string& data) {
    const json tables = DBHandler::tablesOf(data + "/User.db");
    const json cash = tables.value("playerCash", json::array());
    return cash.empty() ? -1 : cash[0][1].get<long long>();
}

// Adds up the fourth column of every gameInfo row; a missing table counts as 0. Only the
// difference of two such sums is used, to set the ledger's movement against that of the cash.
long long ledgerMoney(const std::string& data) {
    long long sum = 0;
    for (const json& row : DBHandler::tablesOf(data + "/User.db").value("gameInfo", json::array()))
        sum += row[3].get<long long>();
    return sum;
}

// What stands at a path, as a short word, without following a link.
std::string kindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISDIR(st.st_mode)) return "folder";
    // A pipe is told by its mode alone. Opening it to read would block until somebody wrote to it,
    // and the test would hang.
    if (S_ISFIFO(st.st_mode)) return "pipe";
    // The bytes are part of the word, so comparing two results for a regular file compares its
    // whole contents. For a folder, link or pipe only the kind is compared.
    return S_ISREG(st.st_mode) ? "file:" + readFile(path) : "other";
}

void rewrite(const std::string& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the game starts. A file that is not there yet, such as User.db.pending, is
    // created.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The books with everything folded into the main file, so a change to it is the whole change.
void checkpoint(const std::string& data) {
    // Leaving WAL mode also removes the log and its index, so no old log lies beside books that a
    // case then cuts, replaces or deletes. A failed ASSERT returns from this helper only; the test
    // sees it through HasFatalFailure.
    ASSERT_EQ(std::system(("sqlite3 '" + data + "/User.db' 'PRAGMA wal_checkpoint(TRUNCATE); PRAGMA "
                           "journal_mode=DELETE' >/dev/null")
                              .c_str()),
              0);
}

void chownAll(const std::string& dir, uid_t owner) {
    ::chown(dir.c_str(), owner, owner);
    // lchown changes a link itself and not what it points to. One case leaves a link to /dev/zero
    // in the folder, and following it would change the owner of the device; another link points to
    // nothing and could not be followed.
    for (const auto& e : fs::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), owner, owner);
}

// Picks the equation that the last run's cash must meet. With 5300 before the damage and 120
// booked in the damaged run, Kept expects 5420 and Starts 5120. Waits compares cash with ledger
// instead, and Unknown expects 5300.
enum class Cash {
    Kept,     // the cash before plus what this run booked
    Starts,   // nothing believable is left of the cash: a new store's plus what this run booked
    Waits,    // the books could not take the run's bookings; a later run writes them
    Unknown,  // nothing can be written anywhere: only the line is checked
};

// One row of the table. The damage is done between a healthy run and the run under test, on data
// and res folders that belong to this case alone. Rows may leave out the last two fields and get
// their defaults.
struct Case {
    const char* what;
    std::function<void(const std::string& data, const std::string& res)> damage;
    const char* line;       // part of the one line that says what happened
    // With nullptr no kept file is looked for; if the cash is also not Kept, User.db itself must
    // be unchanged after the run.
    const char* keptAside;  // name (prefix) of what is kept aside in the data folder, or nullptr
    Cash cash = Cash::Kept;
    bool asNobody = false;  // run without root's power to write anything
};

}  // namespace

TEST(Soak, DamagedAndUnusableFilesAreSaidKeptAsideAndCostNoCash) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The statement goes to the shell between single quotes, so it must not contain one itself. As
    // in checkpoint, a failed ASSERT leaves only the lambda.
    auto sql = [](const std::string& data, const char* statement) {
        ASSERT_EQ(std::system(("sqlite3 '" + data + "/User.db' '" + statement + "' >/dev/null").c_str()), 0);
    };
    const std::string prefs = "/preferences.json", books = "/User.db";
    // Some expected lines depend on the exact bytes written. In the 3 MB case the text before the
    // spaces is 28 bytes, the spaces are 3 << 20 = 3145728 and the end is 2, which makes the
    // 3145758 of its line; another key or space there changes the number.
    const Case cases[] = {
        // The preferences: the cash comes from the books.
        {"preferences of garbage", [&](auto& d, auto&) { rewrite(d + prefs, noise.substr(0, 300)); },
         "preferences.json is not whole JSON", "preferences.json.bad-"},
        {"preferences cut short",
         [&](auto& d, auto&) {
             const std::string whole = readFile(d + prefs);
             rewrite(d + prefs, whole.substr(0, whole.size() / 2));
         },
         "preferences.json is not whole JSON", "preferences.json.bad-"},
        {"preferences empty", [&](auto& d, auto&) { rewrite(d + prefs, ""); }, "preferences.json is empty",
         "preferences.json.bad-"},
        {"preferences an array", [&](auto& d, auto&) { rewrite(d + prefs, "[1, 2]"); },
         "preferences.json is not a JSON object", "preferences.json.bad-"},
        {"preferences a folder",
         [&](auto& d, auto&) {
             fs::remove(d + prefs);
             // The inner folder keeps this one from being empty, so a plain remove of the path
             // would fail.
             fs::create_directories(d + prefs + "/inside");
         },
         "preferences.json is a folder", "preferences.json.bad-"},
        {"preferences a pipe",
         [&](auto& d, auto&) {
             fs::remove(d + prefs);
             ASSERT_EQ(::mkfifo((d + prefs).c_str(), 0644), 0);
         },
         "preferences.json is a pipe", "preferences.json.bad-"},
        {"totalMoney a string",
         [&](auto& d, auto&) { rewrite(d + prefs, R"({"hasMusic": true, "totalMoney": "5100"})"); },
         "preferences.json holds \"totalMoney\" \"5100\", not a whole number", "preferences.json.bad-"},
        {"totalMoney a fraction",
         [&](auto& d, auto&) { rewrite(d + prefs, R"({"hasMusic": true, "totalMoney": 5100.5})"); },
         "preferences.json holds \"totalMoney\" 5100.5, not a whole number", "preferences.json.bad-"},
        {"preferences nested 60,000 deep",
         [&](auto& d, auto&) {
             // Every bracket is closed, so this is well-formed JSON and only its depth can be
             // refused. Here the depth sits under a key of no meaning, in the next case under the
             // cash itself.
             rewrite(d + prefs, R"({"hasMusic": true, "deep": )" + std::string(60000, '[') + std::string(60000, ']') + "}");
         },
         "preferences.json holds values nested deeper than", "preferences.json.bad-"},
        {"totalMoney nested 60,000 deep",
         [&](auto& d, auto&) {
             rewrite(d + prefs, R"({"totalMoney": )" + std::string(60000, '[') + std::string(60000, ']') + "}");
         },
         "preferences.json holds values nested deeper than", "preferences.json.bad-"},
        {"preferences of 3 MB",
         [&](auto& d, auto&) { rewrite(d + prefs, R"({"hasMusic": true, "note": ")" + std::string(3 << 20, ' ') + "\"}"); },
         "preferences.json is 3145758 bytes, more than", "preferences.json.bad-"},
        {"totalMoney near the top of 64 bits",
         [&](auto& d, auto&) { rewrite(d + prefs, R"({"hasMusic": true, "totalMoney": 9223372036854775800})"); },
         "preferences.json holds \"totalMoney\" 9223372036854775800, past the most the cash can be",
         "preferences.json.bad-"},
        {"totalMoney near the top of 64 bits, the books gone",
         [&](auto& d, auto&) {
             checkpoint(d);
             fs::remove(d + books);
             // The number is 7 below the largest signed 64-bit value, so it reads as a whole
             // number, yet a booking of 8 would overflow it. With the books gone too, no
             // believable cash is left anywhere, hence Starts.
             rewrite(d + prefs, R"({"hasMusic": true, "totalMoney": 9223372036854775800})");
         },
         "preferences.json holds \"totalMoney\" 9223372036854775800, past the most the cash can be",
         "preferences.json.bad-", Cash::Starts},
        // The books: the cash comes from the preferences (or from the books' own cash table).
        {"books of zero length",
         [&](auto& d, auto&) {
             checkpoint(d);
             // SQLite opens a file of zero length as an empty database without an error, so this
             // has to be noticed by the missing tables and not by a failed read.
             fs::resize_file(d + books, 0);
         },
         "(it holds no books)", "User.db.bad-"},
        {"books without storeInfo", [&](auto& d, auto&) { sql(d, "drop table storeInfo"); },
         "(table storeInfo is missing)", "User.db.bad-"},
        {"books without gameInfo", [&](auto& d, auto&) { sql(d, "drop table gameInfo"); },
         "(table gameInfo is missing)", "User.db.bad-"},
        {"gameInfo of another shape",
         [&](auto& d, auto&) { sql(d, "drop table gameInfo; create table gameInfo(ID integer, money integer)"); },
         "(table gameInfo has other columns)", "User.db.bad-"},
        {"books of random bytes",
         [&](auto& d, auto&) {
             checkpoint(d);
             rewrite(d + books, noise);
         },
         "cannot be read (file is not a database)", "User.db.bad-"},
        {"books cut short",
         [&](auto& d, auto&) {
             checkpoint(d);
             // The extra 100 bytes put the cut inside a page. Six pages of 4096 bytes are 24576;
             // half is 12288, exactly three pages, and 12388 ends 100 bytes into the fourth.
             fs::resize_file(d + books, fs::file_size(d + books) / 2 + 100);
         },
         "cannot be read", "User.db.bad-"},
        {"books a folder",
         [&](auto& d, auto&) {
             checkpoint(d);
             fs::remove(d + books);
             fs::create_directories(d + books + "/inside");
         },
         "User.db are a folder; kept it as", "User.db.bad-"},
        {"books a link to nothing",
         [&](auto& d, auto&) {
             checkpoint(d);
             fs::remove(d + books);
             // Opening the path with leave to create would follow the link and make gone.db, so
             // the link has to be recognised before the books are opened.
             fs::create_symlink(d + "/gone.db", d + books);
         },
         "User.db are a link to nothing; kept it as", "User.db.bad-"},
        {"books a pipe",
         [&](auto& d, auto&) {
             checkpoint(d);
             fs::remove(d + books);
             ASSERT_EQ(::mkfifo((d + books).c_str(), 0644), 0);
         },
         "User.db are a pipe; kept it as", "User.db.bad-"},
        {"the books' cash at the top of 64 bits",
         [&](auto& d, auto&) { sql(d, "update playerCash set cash=9223372036854775807"); },
         "(table playerCash holds the cash 9223372036854775807, not a whole number within", "User.db.bad-"},
        {"the books' cash a REAL",
         [&](auto& d, auto&) { sql(d, "update playerCash set cash=1e300"); },
         "(table playerCash holds the cash 1.0e+300, not a whole number within", "User.db.bad-"},
        {"bookings kept beside the books, of garbage",
         [&](auto& d, auto&) { rewrite(d + "/User.db.pending", noise.substr(0, 200)); },
         "User.db.pending cannot be read (", "User.db.pending.bad-"},
        // What lies beside the books, and numbers inside them past the bounds.
        {"the books' log a folder",
         [&](auto& d, auto&) {
             fs::remove(d + books + "-wal");  // empty: the game's last close folded it
             fs::create_directories(d + books + "-wal/inside");
         },
         "User.db-wal is a folder; kept it as", "User.db-wal.bad-"},
        {"the log's index a link to /dev/zero",
         [&](auto& d, auto&) {
             fs::remove(d + books + "-shm");
             fs::create_symlink("/dev/zero", d + books + "-shm");
         },
         "User.db-shm is a device; kept it as", "User.db-shm.bad-"},
        {"bookings kept beside the books past what a shift books",
         [&](auto& d, auto&) {
             rewrite(d + "/User.db.pending", "token 7\n2147483647 2026 3 10\n2147483647 2026 3 10\n2147483647 2026 3 10\n");
         },
         "User.db.pending cannot be read (line 2 books 2147483647", "User.db.pending.bad-"},
        {"a day's money of 9.2e18", [&](auto& d, auto&) { sql(d, "update gameInfo set money=9200000000000000000"); },
         "(table gameInfo holds the money 9200000000000000000", "User.db.bad-"},
        // Books that cannot be written now: the bookings wait beside them.
        {"books read-only",
         [&](auto& d, auto&) {
             checkpoint(d);
             // The folder and all in it go to the unprivileged user first, then User.db alone goes
             // back to root. The run can thus create a file for its waiting bookings beside books
             // it cannot write.
             chownAll(d, kNobody);
             ::chown((d + books).c_str(), 0, 0);
         },
         "bookings are waiting: the books", nullptr, Cash::Waits, true},
        {"a data folder nothing can be written to",
         [&](auto& d, auto&) {
             checkpoint(d);
             // With the folder itself owned by root, the run can neither write the books nor
             // create a file beside them, so its bookings have nowhere to go.
             chownAll(d, 0);
         },
         "could not be written to the books or kept beside them", nullptr, Cash::Unknown, true},
        // Pictures: said, and the game plays without them.
        {"a picture missing", [&](auto&, auto& r) { fs::remove(r + "/levelBk.png"); }, "levelBk.png", nullptr},
        {"a picture of garbage", [&](auto&, auto& r) { rewrite(r + "/RQChipsLayerPan1.png", noise.substr(0, 500)); },
         "RQChipsLayerPan1.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Runs under the unprivileged user must pass through this folder to reach the data, the
        // pictures and the script.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        const std::string data = dir / "data", res = dir / "res";
        // The picture cases delete and overwrite files here, so each case works on its own copy
        // and the shared resources stay whole for the others.
        fs::copy(GV_RES_DIR, res, fs::copy_options::recursive);
        RunResult first = GrillvaneRun::script("date 2026-03-09\n", data, {"--autoplay", "20"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        const long long cashBefore = booksCash(data), ledgerBefore = ledgerMoney(data);
        // A new store starts with 5000. The cash must be above that, or cash that was lost and
        // started afresh would look the same as cash that was kept.
        ASSERT_GT(cashBefore, 5000);
        c.damage(data, res);
        // An ASSERT that failed inside the damage has only left its lambda. Without this check the
        // case would go on with files that were not damaged as described.
        if (HasFatalFailure()) return;
        std::vector<std::pair<std::string, std::string>> before;
        // Taken after the damage and before the game sees it: this is the state that the kept file
        // must still have.
        for (const auto& e : fs::directory_iterator(data)) before.emplace_back(e.path().filename(), kindAt(e.path()));

        const std::string script = dir / "day.gvs";
        std::ofstream(script) << "date 2026-03-10\n";
        std::vector<std::string> argv = {GrillvaneRun::program(), "--headless", "--data-dir", data, "--res-dir", res,
                                         "--script", script, "--autoplay", "60"};
        // Root may write files whatever their owner and mode, so the unwritable cases need another
        // user. The test must itself run as root for setpriv to switch.
        if (c.asNobody)
            argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        const RunResult run = GrillvaneRun::run(argv, "");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("grillvane: autoplay:"), std::string::npos) << "the shift was played\n" << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;

        if (c.keptAside) {
            int kept = 0;
            for (const auto& e : fs::directory_iterator(data)) {
                const std::string name = e.path().filename();
                // Not the log of books kept aside ("User.db.bad-T-wal"): what was kept is counted once.
                auto endsWith = [&](const char* end) { return name.size() > 4 && name.compare(name.size() - 4, 4, end) == 0; };
                // "User.db.bad-T-wal" is passed over as the log of kept books, while
                // "User.db-wal.bad-T", a log kept aside in its own right, ends in its stamp and is
                // counted.
                if (name.rfind(c.keptAside, 0) != 0 || endsWith("-wal") || endsWith("-shm")) continue;
                ++kept;
                const std::string original = name.substr(0, name.find(".bad-"));
                for (const auto& [was, kind] : before)
                    if (was == original) {
                        EXPECT_EQ(kindAt(e.path()), kind) << name << " is kept as it was";
                    }
            }
            EXPECT_EQ(kept, 1);
        } else if (c.cash != Cash::Kept) {
            // The picture cases also keep nothing aside but are Cash::Kept: their books take
            // bookings as usual and may change, so they are not compared.
            for (const auto& [was, kind] : before)
                if (was == "User.db") {
                    EXPECT_EQ(kindAt(data + "/" + was), kind) << "left as it was";
                }
        }

        // The next ordinary run (everything writable again) shows the cash that was kept.
        chownAll(data, 0);
        ::chmod((data + books).c_str(), 0644);
        // The sums below count only what the damaged run booked, so this run must stay too short
        // to book anything of its own.
        const RunResult after = GrillvaneRun::script("date 2026-03-10\n", data, {"--autoplay", "0.05"});
        ASSERT_EQ(after.exitCode, 0) << after.err;
        const long long cash = booksCash(data);
        switch (c.cash) {
            case Cash::Kept: EXPECT_EQ(cash, cashBefore + bookedIn(run.err)) << run.err; break;
            case Cash::Starts: EXPECT_EQ(cash, 5000 + bookedIn(run.err)) << run.err; break;
            case Cash::Waits:
                EXPECT_GT(cash, cashBefore) << "the waiting bookings were written";
                EXPECT_EQ(cash - cashBefore, ledgerMoney(data) - ledgerBefore);
                EXPECT_FALSE(fs::exists(data + "/User.db.pending"));
                break;
            case Cash::Unknown: EXPECT_EQ(cash, cashBefore) << "nothing half-written"; break;
        }
        // Parsing without exceptions turns a broken file into a value that is no object, and the
        // next line reports it. Where the preferences were kept aside, this also shows that new
        // ones were written and agree with the books.
        const json prefsAfter = json::parse(readFile(data + prefs), nullptr, false);
        ASSERT_TRUE(prefsAfter.is_object());
        EXPECT_EQ(prefsAfter.value("totalMoney", -1LL), cash);
    }
}
