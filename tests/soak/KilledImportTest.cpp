// Books taken in from a books file, the game killed (through strace's fault injection) at every
// durable call of the run that takes them in: the next start must find either the store's own
// books and settings whole, or the file's whole, never a mix, and nothing of the import left.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GrillvaneRun.h"
#include "SoakFixture.h"

namespace importkill {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kCalls[] = {"rename", "fsync", "fdatasync", "pwrite64", "mkdir", "rmdir", "unlink"};
constexpr auto kBound = std::chrono::minutes(2);  // far beyond a run here; only a hung game nears it

// Runs argv with stdin from `input`; its stdout (the dumps) returned, stderr to `errFile`.
// `killed` is set when it died of SIGKILL.
std::string run(const std::vector<std::string>& argv, const std::string& input, const std::string& errFile,
                bool& killed) {
    const std::string in = errFile + ".in", out = errFile + ".out";
    std::ofstream(in) << input;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(in.c_str(), O_RDONLY), 0);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // The leak checker cannot run under a tracer; the sanitizers' other checks still do.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kBound;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game hung";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
             (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
    return soak::readFile(out);
}

std::vector<std::string> runner(const std::string& data) {
    return {GV_GRILLVANE, "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script", "-"};
}

json lastDump(const std::string& out) {
    json last;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = json::parse(line);
    return last;
}

// Adds a setting to a store's preferences, as a player's earlier choice.
void setPreference(const std::string& data, const std::string& key, const json& value) {
    json prefs = json::parse(soak::readFile(data + "/preferences.json"));
    prefs[key] = value;
    std::ofstream(data + "/preferences.json") << prefs.dump();
}

// The calls of each kind the run makes, counted per thread as strace counts the ones it kills at.
std::map<std::string, int> callsOf(const std::string& trace) {
    std::map<std::string, std::map<long, int>> perThread;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        for (const char* call : kCalls)
            if (line.find(std::string(" ") + call + "(") != std::string::npos)
                ++perThread[call][std::strtol(line.c_str(), nullptr, 10)];
    std::map<std::string, int> most;
    for (const auto& [call, threads] : perThread)
        for (const auto& [thread, n] : threads) most[call] = std::max(most[call], n);
    return most;
}

TEST(Soak, KilledAtEveryDurableCallOfAnImportTheNextStartFindsOneWholeSetOfBooks) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TempDir scratch;
    const std::string root = scratch.path();
    // The file: a store opened on 20 February, opened again on the 21st, music at 40 %.
    const std::string theirs = root + "/theirs", file = root + "/theirs.gvbooks";
    bool killed = false;
    run(runner(theirs), "date 2026-02-20\nlaunch\n", root + "/a.err", killed);
    setPreference(theirs, "musicVolume", 40);
    run(runner(theirs), "date 2026-02-21\nlaunch\nexport " + file + "\n", root + "/b.err", killed);
    ASSERT_TRUE(fs::exists(file)) << soak::readFile(root + "/b.err");
    // The store's own: opened on 10 March, the music switched off.
    const std::string ours = root + "/ours";
    run(runner(ours), "date 2026-03-10\nlaunch\n", root + "/c.err", killed);
    setPreference(ours, "hasMusic", false);
    const std::string model = root + "/model";
    fs::copy(ours, model);

    // Offered on the opening view and replaced (Replace is the sheet's left button).
    const std::string script = "date 2026-03-20\nlaunch\nimport " + file + "\nframes 1\ntap 300 135\nframes 2\n";
    const std::string trace = root + "/trace";
    std::vector<std::string> counted = {"strace", "-f", "-qq", "-o", trace, "-e", "trace=rename,fsync,fdatasync,pwrite64,mkdir,rmdir,unlink"};
    for (const std::string& a : runner(ours)) counted.push_back(a);
    const json replaced = lastDump(run(counted, script + "dump\nquit\n", root + "/d.err", killed));
    const std::map<std::string, int> calls = callsOf(soak::readFile(trace));
    ASSERT_GT(calls.count("rename"), 0u) << soak::readFile(root + "/d.err");

    int kills = 0, theirsFound = 0, oursFound = 0;
    for (const auto& [call, count] : calls)
        for (int when = 1; when <= count; ++when) {
            SCOPED_TRACE(call + " #" + std::to_string(when));
            const std::string data = root + "/kill";
            fs::remove_all(data);
            fs::copy(model, data);
            std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                             "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(when)};
            for (const std::string& a : runner(data)) argv.push_back(a);
            run(argv, script + "quit\n", root + "/kill.err", killed);
            kills += killed;
            // The next start, as a player's.
            bool again = false;
            const json d = lastDump(run(runner(data), "date 2026-03-20\nlaunch\ndump\n", root + "/next.err", again));
            ASSERT_TRUE(d.is_object()) << soak::readFile(root + "/next.err");
            const json& db = d["db"];
            ASSERT_FALSE(db["storeInfo"].empty()) << soak::readFile(root + "/next.err");
            const bool theFiles = db["storeInfo"][0][1] == 2;
            (theFiles ? theirsFound : oursFound) += killed;
            const json& prefs = d["prefs"];
            if (theFiles) {
                EXPECT_EQ(db["storeInfo"][0][2], 20);
                EXPECT_EQ(prefs.value("musicVolume", 100), 40) << "the file's settings with its books";
                EXPECT_EQ(prefs.value("hasMusic", true), true);
                bool kept = false;
                for (const auto& e : fs::directory_iterator(data))
                    kept = kept || e.path().filename().string().rfind("User.db.before-import-", 0) == 0;
                EXPECT_TRUE(kept) << "the store's own books kept aside";
            } else {
                EXPECT_EQ(db["storeInfo"][0][1], 3) << "the store's own books";
                EXPECT_EQ(db["storeInfo"][0][2], 10);
                EXPECT_EQ(prefs.value("hasMusic", true), false) << "the store's own settings with its books";
                EXPECT_EQ(prefs.value("musicVolume", 100), 100);
            }
            EXPECT_EQ(db["playerCash"][0][1], 5000);
            for (const auto& e : fs::directory_iterator(data))
                EXPECT_NE(e.path().filename().string().rfind("books-import-", 0), 0u) << "left behind: " << e.path();
        }
    // Kills before the import was begun leave the store's books, kills after it the file's.
    EXPECT_GT(oursFound, 0);
    EXPECT_GT(theirsFound, 0);
    std::printf("%d kills: the store's own books found after %d, the file's after %d\n", kills, oursFound, theirsFound);
    // Unkilled, the run took the file in.
    EXPECT_EQ(replaced["db"]["storeInfo"][0][1], 2);
}

}  // namespace importkill
