// The game killed at every durable write of a shift and of a first launch (through strace's
// fault injection) and at random frames of play; after each kill it is started again, and the books
// must be whole: no acknowledged booking missing, the ledger's money, the cash and the copy in
// "totalMoney" moved by the same sum, and the store's first launch complete.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "GrillvaneRun.h"
#include "SoakFixture.h"
#include "data/DBHandler.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using soak::bookedIn;
using soak::readFile;

constexpr const char* kDay = "2026-03-10";
constexpr int kStartingCash = 5000;
constexpr int kLargestWasteCharge = 3;
constexpr int kWasteChargesInFlight = 2;

// What a kill may leave in the books beyond the acknowledged bookings: a collection is
// committed at once and acknowledged when the sync behind it returns, in order, so the books
// may hold the first few collections that were announced but not acknowledged yet (and a
// waste charge or two in flight). True when `unacknowledged` is such a sum.
bool committedBeforeAcknowledged(const std::string& log, const std::string& laterLog, long long unacknowledged) {
    static const std::regex collecting("grillvane: collecting (-?[0-9]+)");
    static const std::regex booked("grillvane: booked ([0-9]+) on ");
    std::vector<long long> collections;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), collecting); it != std::sregex_iterator(); ++it)
        collections.push_back(std::stoll((*it)[1]));
    std::size_t acknowledged = 0;
    for (const std::string* text : {&log, &laterLog})
        acknowledged += static_cast<std::size_t>(
            std::distance(std::sregex_iterator(text->begin(), text->end(), booked), std::sregex_iterator()));
    long long prefix = 0;
    for (std::size_t i = acknowledged;; ++i) {
        if (unacknowledged <= prefix && unacknowledged >= prefix - kWasteChargesInFlight * kLargestWasteCharge)
            return true;
        if (i >= collections.size()) return false;
        prefix += collections[i];
    }
}

// The figures of a data folder, read as the game reads them.
struct Figures {
    std::string integrity;
    long long ledger = 0;  // the money of every day
    long long cash = 0;
    long long totalMoney = 0;
    std::size_t rows = 0;
    long long count = -1;
    std::size_t storeRows = 0, cashRows = 0;
    bool hasTotalMoney = false;
};

Figures figuresOf(const std::string& data) {
    Figures f;
    const std::string db = data + "/User.db";
    f.integrity = DBHandler::integrityOf(db);
    const json tables = DBHandler::tablesOf(db);
    for (const json& row : tables.value("gameInfo", json::array())) f.ledger += row[3].get<long long>();
    f.rows = tables.value("gameInfo", json::array()).size();
    const json store = tables.value("storeInfo", json::array());
    f.storeRows = store.size();
    if (!store.empty()) f.count = store[0][3].get<long long>();
    const json cash = tables.value("playerCash", json::array());
    f.cashRows = cash.size();
    if (!cash.empty()) f.cash = cash[0][1].get<long long>();
    const json prefs = json::parse(readFile(data + "/preferences.json"), nullptr, false);
    f.hasTotalMoney = prefs.is_object() && prefs.contains("totalMoney") && prefs["totalMoney"].is_number_integer();
    if (f.hasTotalMoney) f.totalMoney = prefs["totalMoney"].get<long long>();
    return f;
}

struct Outcome {
    bool killed = false;  // died of SIGKILL (under strace, strace says so of the game it ran)
    bool hung = false;    // still running after kRunBound, and stopped then
    int signal = 0;       // the signal it died of, if any
    std::string err;
};

// Far beyond any run here, however loaded the machine: only a game that hangs comes near it.
constexpr auto kRunBound = std::chrono::minutes(3);

// Runs argv to its end with stderr to a file, `env` ("NAME=value") put into its environment.
Outcome runGame(const std::vector<std::string>& argv, const std::string& errFile,
                std::vector<std::string> env = {}) {
    if (argv[0] == "strace") {
        // The leak checker cannot run under a tracer; the sanitizers' other checks still do.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
    }
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& set) { return set.rfind(name, 0) == 0; }))
            environment.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    Outcome out;
    if (pid < 0) return out;
    const auto giveUp = std::chrono::steady_clock::now() + kRunBound;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            out.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out.killed = !out.hung && ((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                               (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL));
    if (!out.hung && WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    out.err = readFile(errFile);
    return out;
}

// How long the killed runs would play: about three shifts.
constexpr double kPlaySeconds = 600;
constexpr const char* kDurableCalls[] = {"fdatasync", "pwrite64", "rename", "fsync"};

std::vector<std::string> game(const std::string& data, const std::string& script, double seconds) {
    return {GV_GRILLVANE, "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script", script,
            "--autoplay", std::to_string(seconds)};
}

// strace in front of `argv`, writing the calls in `traced` (a comma list) to `traceFile`, and
// killing the game at the `killAt`-th call of `killed` when that is given.
std::vector<std::string> traced(std::vector<std::string> argv, const std::string& traced, const std::string& traceFile,
                                const std::string& killed = "", int killAt = 0) {
    std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", traceFile, "-e", "trace=" + traced};
    if (!killed.empty()) strace.insert(strace.end(), {"-e", "inject=" + killed + ":signal=SIGKILL:when=" + std::to_string(killAt)});
    argv.insert(argv.begin(), strace.begin(), strace.end());
    return argv;
}

// The most calls of `syscall` one thread made in a trace (strace counts the calls it kills at
// per thread; a call another thread interrupted shows as begun and resumed: it counts once).
int callsOfTheBusiestThread(const std::string& trace, const std::string& syscall) {
    std::map<long, int> calls;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" " + syscall + "(") != std::string::npos) ++calls[std::strtol(line.c_str(), nullptr, 10)];
    int most = 0;
    for (const auto& [thread, n] : calls) most = std::max(most, n);
    return most;
}

struct KillCase {
    std::string what;
    bool fromEmpty = false;  // a first launch, not a shift on opened books
    std::string syscall;     // killed at its `when`-th call; empty: killed as the bot's frame `frame` begins
    int when = 0;
    unsigned frame = 0;
};

// Runs one case in its own folder; empty when the game was killed and the books came through
// whole. A kill at a frame always comes (the bot plays more frames than any case names); one at
// a call comes when a thread makes that many calls, and a run whose threads make fewer (the
// syncs of the log depend on how the thread that makes them keeps up) is started again from
// the same store, killed at the last call its busiest thread made: fewer each time, down to
// the first, which every run makes.
std::string runCase(const KillCase& c, const std::string& root, const std::string& openedStore) {
    const std::string dir = root + "/" + std::to_string(std::hash<std::string>{}(c.what));
    fs::create_directories(dir);
    const std::string data = dir + "/data", script = dir + "/day.gvs", trace = dir + "/trace.txt";
    std::ofstream(script) << "date " << kDay << "\n";
    Figures before;
    Outcome run;
    std::string where = c.what;
    for (int when = c.when;;) {
        fs::remove_all(data);
        if (!c.fromEmpty) fs::copy(openedStore, data, fs::copy_options::recursive);
        before = c.fromEmpty ? Figures{} : figuresOf(data);
        const std::vector<std::string> argv = game(data, script, kPlaySeconds);
        if (c.syscall.empty()) {
            run = runGame(argv, dir + "/err.txt", {std::string(Autoplay::kKillFrameVariable) + "=" + std::to_string(c.frame)});
        } else {
            run = runGame(traced(argv, c.syscall, trace, c.syscall, when), dir + "/err.txt");
        }
        if (run.hung) return where + ": the run did not end";
        if (run.killed || c.syscall.empty()) break;
        const int made = callsOfTheBusiestThread(readFile(trace), c.syscall);
        if (made == 0 || made >= when)
            return where + ": ran to its end with " + std::to_string(made) + " " + c.syscall + " calls";
        when = made;
        where = c.what + " (that run made " + std::to_string(made) + ": killed at the last)";
    }
    if (!run.killed) return where + ": was not killed\n" + run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    // Started again: it puts right whatever the kill left.
    const Outcome again = runGame(game(data, script, 0.05), dir + "/err2.txt");
    if (again.hung || again.killed) return where + ": the restart did not end";
    const Figures after = figuresOf(data);
    where += ": ";
    if (after.integrity != "ok") return where + "integrity_check says " + after.integrity;
    if (after.storeRows != 1 || after.cashRows != 1 || after.count != static_cast<long long>(after.rows))
        return where + "the store is not complete: " + std::to_string(after.storeRows) + " store rows, count " +
               std::to_string(after.count) + " for " + std::to_string(after.rows) + " days, " +
               std::to_string(after.cashRows) + " cash rows";
    const long long acknowledged = bookedIn(run.err) + bookedIn(again.err);
    const long long moved = after.ledger - before.ledger;
    if (!committedBeforeAcknowledged(run.err, again.err, moved - acknowledged))
        return where + "the ledger moved by " + std::to_string(moved) + " but " + std::to_string(acknowledged) +
               " was acknowledged";
    const long long cashBefore = c.fromEmpty ? kStartingCash : before.cash;
    if (after.cash - cashBefore != moved)
        return where + "the cash moved by " + std::to_string(after.cash - cashBefore) + ", the ledger by " +
               std::to_string(moved);
    if (!after.hasTotalMoney || after.totalMoney != after.cash)
        return where + "\"totalMoney\" is " + std::to_string(after.totalMoney) + " against the books' " +
               std::to_string(after.cash);
    return {};
}

// How many calls of each durable kind the busiest thread of one whole run makes, from an opened
// store or (empty `store`) from an empty folder.
std::map<std::string, int> durableCallsOfARun(const std::string& dir, const std::string& store) {
    const std::string data = dir + "/data", script = dir + "/day.gvs", trace = dir + "/trace.txt";
    fs::create_directories(dir);
    std::ofstream(script) << "date " << kDay << "\n";
    if (!store.empty()) fs::copy(store, data, fs::copy_options::recursive);
    std::string kinds;
    for (const char* kind : kDurableCalls) kinds += std::string(kinds.empty() ? "" : ",") + kind;
    std::map<std::string, int> calls;
    const Outcome run = runGame(traced(game(data, script, kPlaySeconds), kinds, trace), dir + "/err.txt");
    if (run.hung || run.killed) return calls;
    const std::string text = readFile(trace);
    for (const char* kind : kDurableCalls) calls[kind] = callsOfTheBusiestThread(text, kind);
    return calls;
}

}  // namespace

TEST(Soak, KilledAtEveryDurableWriteAndAtRandomTheBooksComeThroughWhole) {
    TempDir dir;
    const std::string opened = dir / "opened";
    {
        RunResult first = GrillvaneRun::script(std::string("date ") + kDay + "\n", opened, {"--autoplay", "20"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
    }
    const std::map<std::string, int> shiftCalls = durableCallsOfARun(dir / "counted-shift", opened);
    const std::map<std::string, int> launchCalls = durableCallsOfARun(dir / "counted-launch", "");
    std::vector<KillCase> cases;
    // Every durable write of a shift: the write-ahead log's syncs and page writes, the copy of
    // the cash going into place, and the syncs of the preferences; the first of each kind and
    // the last few, at the end of the run.
    constexpr int kLastCalls = 3;
    for (const auto& [syscall, first] : {std::pair<const char*, int>{"fdatasync", 40}, {"pwrite64", 30}, {"rename", 30},
                                        {"fsync", 4}}) {
        const int made = shiftCalls.count(syscall) ? shiftCalls.at(syscall) : 0;
        ASSERT_GT(made, 0) << "a shift makes " << syscall << " calls";
        for (int n = 1; n <= made; ++n)
            if (n <= first || n > made - kLastCalls)
                cases.push_back({std::string("shift, kill at ") + syscall + " #" + std::to_string(n) + " of " +
                                     std::to_string(made),
                                 false, syscall, n});
    }
    // The first launch, from an empty folder.
    for (const char* syscall : kDurableCalls) {
        const int made = launchCalls.count(syscall) ? launchCalls.at(syscall) : 0;
        ASSERT_GT(made, 0) << "a first launch and its shift make " << syscall << " calls";
        for (int n = 1; n <= std::min(6, made); ++n)
            cases.push_back({std::string("first launch, kill at ") + syscall + " #" + std::to_string(n), true, syscall, n});
    }
    // Moments of play, counted in the bot's frames, within the first three quarters of it.
    const unsigned seed = 20260310;
    std::mt19937 random(seed);
    const auto frames = static_cast<unsigned>(kPlaySeconds * 60);
    for (int n = 0; n < 100; ++n) {
        const unsigned frame = std::uniform_int_distribution<unsigned>(1, frames * 3 / 4)(random);
        cases.push_back({"kill at frame " + std::to_string(frame) + " (seed " + std::to_string(seed) + ", #" +
                             std::to_string(n) + ")" + (n % 10 == 0 ? ", first launch" : ""),
                         n % 10 == 0, "", 0, frame});
    }

    std::vector<std::string> faults(cases.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned parallel = std::max(2u, std::min(6u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < parallel; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < cases.size();) faults[i] = runCase(cases[i], dir.path(), opened);
        });
    for (std::thread& t : workers) t.join();
    // Every case ends in a kill by construction; one that did not is a fault of its own.
    for (const std::string& fault : faults) EXPECT_EQ(fault, "");
    RecordProperty("kills", static_cast<int>(cases.size()));
}

// The disk fills up at launch or in the middle of a shift (every page write from then on
// fails): the bookings wait, are kept beside the books at the end, and the next launch writes
// them; nothing acknowledged is lost and the books' figures agree.
TEST(Soak, ADiskThatFillsUpKeepsEveryBookingForTheNextLaunch) {
    for (const int from : {8, 30}) {
        SCOPED_TRACE("page writes fail from #" + std::to_string(from));
        TempDir dir;
        const std::string data = dir / "data", script = dir / "day.gvs";
        std::ofstream(script) << "date " << kDay << "\n";
        ASSERT_EQ(GrillvaneRun::script(std::string("date ") + kDay + "\n", data, {"--autoplay", "10"}).exitCode, 0);
        const Figures before = figuresOf(data);
        std::vector<std::string> argv = game(data, script, 60);
        const std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                                                 "inject=pwrite64:error=ENOSPC:when=" + std::to_string(from) + "+"};
        argv.insert(argv.begin(), strace.begin(), strace.end());
        const Outcome full = runGame(argv, dir / "err.txt");
        ASSERT_FALSE(full.killed || full.hung) << full.err;
        std::smatch waited;
        ASSERT_TRUE(std::regex_search(full.err, waited, std::regex("([0-9]+) bookings \\((-?[0-9]+) in all\\) wait in ")))
            << full.err;
        EXPECT_EQ(std::regex_search(full.err, std::regex("bookings are waiting: the books .*User.db")), true);
        EXPECT_EQ(full.err.find("bookings are waiting"), full.err.rfind("bookings are waiting")) << "said once";

        const Outcome again = runGame(game(data, script, 0.05), dir / "err2.txt");
        ASSERT_FALSE(again.killed || again.hung);
        const Figures after = figuresOf(data);
        EXPECT_EQ(after.integrity, "ok");
        const long long expected = bookedIn(full.err) + std::stoll(waited[2]);
        EXPECT_EQ(after.ledger - before.ledger, expected);
        EXPECT_EQ(after.cash - before.cash, expected);
        EXPECT_EQ(after.totalMoney, after.cash);
        EXPECT_FALSE(fs::exists(data + "/User.db.pending"));
    }
}

namespace {

// A small disk of its own on a folder, for as long as this lives: a tmpfs of a size, or an ext4
// of 1 KiB blocks (what mkfs makes for a small file system) in an image beside the folder.
// Mounting takes root, and the ext4 a loop device.
class SmallDisk {
public:
    enum class Kind { Tmpfs, Ext4 };
    SmallDisk(const std::string& at, Kind kind, const std::string& size) : at_(at) {
        fs::create_directories(at);
        if (kind == Kind::Tmpfs) {
            mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
            if (!mounted_) error_ = std::strerror(errno);
            return;
        }
        const std::string image = at + ".img";
        const std::string make = "truncate -s " + size + " '" + image + "' && timeout 60 mkfs.ext4 -q -F -b 1024 '" +
                                 image + "' >/dev/null 2>&1 && timeout 60 mount -o loop '" + image + "' '" + at +
                                 "' >/dev/null 2>&1";
        mounted_ = std::system(make.c_str()) == 0;
        if (!mounted_) error_ = "no loop device or no mkfs.ext4 here";
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    std::string at_, error_;
    bool mounted_ = false;
};

// Fills the disk under `path` with one file but for `leftBytes` (in the disk's own blocks).
bool fillBut(const std::string& path, long long leftBytes) {
    struct statvfs disk {};
    if (::statvfs(fs::path(path).parent_path().c_str(), &disk) != 0) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string chunk(disk.f_bsize, 'x');
    long long size = 0;
    while (::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size()))
        size += static_cast<long long>(chunk.size());
    const bool ok = ::ftruncate(fd, std::max(0LL, size - leftBytes)) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The books on a small real disk: nothing that fits is lost, and nothing faults. The books keep
// no shared-memory index (on a disk of 1 KiB blocks its pages could not be backed: SIGBUS), the
// log is kept small there, so it never takes the room of the bookings, and at the end the
// books are closed (their log gone) before what still waits is kept beside them.
TEST(Soak, OnASmallDiskNothingThatFitsIsLost) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk takes root (run as uid " << ::geteuid() << ")";
    using Kind = SmallDisk::Kind;
    struct Case {
        const char* what;
        Kind kind;
        const char* size;
        bool storeFirst;          // the store opened on the disk before it fills
        long long leftBytes;      // then the disk is filled but for this much (-1: not filled)
        double seconds;
    };
    const Case cases[] = {
        {"a new store on a 2 MB disk", Kind::Tmpfs, "2m", false, -1, 2400},
        {"a store on an 8 MB disk filled but for 300 KB", Kind::Tmpfs, "8m", true, 300 << 10, 2400},
        {"a store on a disk filled but for the room of a shared index", Kind::Tmpfs, "8m", true, 32 << 10, 120},
        {"a store on a 2 MB disk filled but for 16 KB", Kind::Tmpfs, "2m", true, 16 << 10, 600},
        // Last: where no loop device can be had the rest is skipped.
        {"a store on an ext4 of 1 KiB blocks filled but for 8 KB", Kind::Ext4, "4M", true, 8 << 10, 120},
        {"a store on an ext4 of 1 KiB blocks filled but for 32 KB", Kind::Ext4, "4M", true, 32 << 10, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        SmallDisk disk(dir / "disk", c.kind, c.size);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount " << c.what << ": " << disk.error();
        const std::string data = dir / "disk/data", script = dir / "day.gvs", filler = dir / "disk/filler";
        std::ofstream(script) << "date " << kDay << "\n";
        Figures before;
        if (c.storeFirst) {
            ASSERT_EQ(GrillvaneRun::script(std::string("date ") + kDay + "\n", data, {"--autoplay", "10"}).exitCode, 0);
            before = figuresOf(data);
            // The last connection to close takes the log and its index along: the books as the
            // game leaves them, which figuresOf's read-only look does not.
            ASSERT_EQ(std::system(("sqlite3 '" + data + "/User.db' 'select count(*) from playerCash' >/dev/null").c_str()), 0);
            ASSERT_FALSE(fs::exists(data + "/User.db-shm"));
        } else {
            before.cash = kStartingCash;
        }
        if (c.leftBytes >= 0) {
            ASSERT_TRUE(fillBut(filler, c.leftBytes));
        }

        const Outcome run = runGame(game(data, script, c.seconds), dir / "err.txt");
        ASSERT_FALSE(run.killed || run.hung) << run.err;
        ASSERT_EQ(run.signal, 0) << "died of signal " << run.signal << "\n"
                                 << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        EXPECT_FALSE(fs::exists(data + "/User.db-shm"));
        EXPECT_EQ(run.err.find("could not be written to the books or kept beside them"), std::string::npos)
            << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
        std::smatch waited;
        const bool waits = std::regex_search(run.err, waited, std::regex("[0-9]+ bookings \\((-?[0-9]+) in all\\) wait in "));

        fs::remove(filler);  // room again: the next launch writes what waited
        const Outcome again = runGame(game(data, script, 0.05), dir / "err2.txt");
        ASSERT_FALSE(again.killed || again.hung);
        const Figures after = figuresOf(data);
        EXPECT_EQ(after.integrity, "ok");
        const long long expected = bookedIn(run.err) + (waits ? std::stoll(waited[1]) : 0);
        EXPECT_GT(expected, 0);
        EXPECT_EQ(after.ledger - before.ledger, expected);
        EXPECT_EQ(after.cash - before.cash, expected);
        EXPECT_EQ(after.totalMoney, after.cash);
        EXPECT_FALSE(fs::exists(data + "/User.db.pending"));
    }
}

// Killed while the disk is full: the bookings that wait are already kept beside the books
// (the log is cut back to make room for their file, which grows at its end when the disk has
// no room for a second copy of it), so the next launch with room writes every one of them:
// the books move exactly as those of the same play killed at the same frame on a roomy disk.
TEST(Soak, KilledOnAFullDiskNoWaitingBookingIsLost) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk takes root (run as uid " << ::geteuid() << ")";
    constexpr unsigned kKillFrame = 6000;
    auto movedBy = [](const std::string& at, long long leftBytes, std::string& err) -> long long {
        SmallDisk disk(at, SmallDisk::Kind::Tmpfs, "2m");
        if (!disk.mounted()) return -1;
        const std::string data = at + "/data", script = at + ".gvs", filler = at + "/filler";
        std::ofstream(script) << "date " << kDay << "\n";
        if (GrillvaneRun::script(std::string("date ") + kDay + "\n", data, {"--autoplay", "10"}).exitCode != 0) return -1;
        const long long before = figuresOf(data).cash;
        if (leftBytes >= 0 && !fillBut(filler, leftBytes)) return -1;
        const Outcome run = runGame(game(data, script, kPlaySeconds), at + ".err",
                                    {std::string(Autoplay::kKillFrameVariable) + "=" + std::to_string(kKillFrame)});
        err = run.err;
        if (!run.killed) return -1;
        fs::remove(filler);
        const Outcome again = runGame(game(data, script, 0.05), at + ".err2");
        if (again.killed || again.hung) return -1;
        const Figures after = figuresOf(data);
        return after.integrity == "ok" && after.totalMoney == after.cash ? after.cash - before : -1;
    };
    TempDir dir;
    std::string err;
    const long long roomy = movedBy(dir / "roomy", -1, err);
    if (roomy < 0 && err.empty()) GTEST_SKIP() << "cannot mount a small tmpfs";
    ASSERT_GT(roomy, 0) << err;
    for (const long long left : {4LL << 10, 8LL << 10}) {
        SCOPED_TRACE("the disk filled but for " + std::to_string(left / 1024) + " KB");
        EXPECT_EQ(movedBy(dir / ("full" + std::to_string(left)), left, err), roomy)
            << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
        EXPECT_NE(err.find("bookings are waiting: the books"), std::string::npos) << "the disk was full";
    }
}
