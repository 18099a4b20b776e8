// Where the books go, a data folder the game cannot use, and the lock that keeps one running
// game per folder.
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "DataFolder.h"
#include "GrillvaneRun.h"

namespace {

using nlohmann::json;

struct FolderCase {
    const char* name;
    DataFolder::Environment env;
    const char* expected;  // empty: none can be found
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class DefaultDataFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DefaultDataFolder, FollowsTheXdgRulesAndFallsBackOnThePasswordDatabase) {
    EXPECT_EQ(DataFolder::defaultFor(GetParam().env), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DefaultDataFolder,
    ::testing::Values(
        FolderCase{"XdgDataHome", {"/data/me", "/home/me", ""}, "/data/me/grillvane"},
        FolderCase{"NoXdgDataHome", {"", "/home/me", ""}, "/home/me/.local/share/grillvane"},
        // Relative, it would put the books under whatever folder the game was started from.
        FolderCase{"RelativeXdgDataHomeIsIgnored", {"data/me", "/home/me", ""}, "/home/me/.local/share/grillvane"},
        FolderCase{"DotXdgDataHomeIsIgnored", {".", "/home/me", ""}, "/home/me/.local/share/grillvane"},
        FolderCase{"NoHomeTakesThePasswordEntrys", {"", "", "/var/lib/me"}, "/var/lib/me/.local/share/grillvane"},
        FolderCase{"HomeBeforeThePasswordEntry", {"", "/home/me", "/var/lib/me"}, "/home/me/.local/share/grillvane"},
        FolderCase{"NoHomeAnywhere", {"", "", ""}, ""},
        FolderCase{"OnlyARelativeXdgDataHome", {"data/me", "", ""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's answer when it cannot use the data folder: the cause in the system's words (or
// its own, for what is in the folder's place), exit 2.
TEST(DataFolder, OneThatCannotBeUsedIsRefusedWithItsCause) {
    struct Case { const char* name; std::string data; const char* cause; };
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    const Case cases[] = {
        {"AFileInItsPlace", dir / "file", "it is not a folder"},
        {"UnderAFile", dir / "file/data", "Not a directory"},
    };
    std::ofstream(dir / "dump.gvs") << "dump\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--data-dir", c.data, "--res-dir",
                                           GV_RES_DIR, "--script", dir / "dump.gvs"},
                                          "");
        EXPECT_EQ(run.exitCode, 2);
        const auto errors = run.runnerErrors();
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_EQ(errors[0].find("grillvane: cannot use the data folder " + c.data), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.cause), std::string::npos) << errors[0];
        EXPECT_TRUE(run.dumps.empty());
    }
}

// The lock goes with its process however it ends: the id a killed run leaves behind never keeps
// the next run from starting.
TEST(DataFolder, TheLockOfAKilledRunIsGoneWithIt) {
    TempDir dir;
    const std::string data = dir / "data";
    {
        ChildProcess killed({GrillvaneRun::program(), "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR});
        ASSERT_TRUE(killed.write("date 2026-03-10\nlaunch\ndump\n"));
        ASSERT_TRUE(killed.readLine()) << killed.err();
        std::ifstream lock(data + "/grillvane.lock");
        long holder = 0;
        lock >> holder;
        EXPECT_EQ(holder, killed.pid());
        ASSERT_TRUE(killed.signal(SIGKILL));
        EXPECT_EQ(killed.wait(), -2);
    }
    RunResult next = GrillvaneRun::script("date 2026-03-10\ndump\n", data);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    ASSERT_EQ(next.dumps.size(), 1u);
    EXPECT_EQ(next.last()["db"]["playerCash"][0][1], 5000);
}

}  // namespace
