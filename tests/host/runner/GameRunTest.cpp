// The runner on the real game: first launch, the books in the dump, and determinism.
#include <gtest/gtest.h>

#include "GrillvaneRun.h"

namespace {

using nlohmann::json;

TEST(GameRun, FirstLaunchOnASetDateShowsTheIntroAndOpensTheBooks) {
    TempDir dir;
    RunResult run = GrillvaneRun::script("date 2026-03-10 09:30:00\nseed 7\ndump\n", dir / "data");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    const json& dump = run.last();
    EXPECT_EQ(dump["scene"], "HelloWorld");
    EXPECT_EQ(dump["db"]["gameInfo"], json({{1, 3, 10, 0, 2026}}));
    EXPECT_EQ(dump["prefs"]["totalMoney"], 5000);
    EXPECT_EQ(std::vector<std::string>(dump["audio"]),
              (std::vector<std::string>{"preload bkMusic.mp3", "music bkMusic.mp3 loop"}));
}

TEST(GameRun, TheEndOfARunClosesTheBooksIntoUserDb) {
    // Closing the store folds its write-ahead log back in, so User.db alone holds the books
    // (a copy of that one file, or a tool that opens it read-only, sees everything).
    TempDir dir;
    RunResult run = GrillvaneRun::script("date 2026-03-10 09:30:00\nframes 5\n", dir / "data");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "data/User.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data/User.db-wal"));
}

TEST(GameRun, SameScriptTwiceEndsInTheSameDump) {
    const std::string script =
        "date 2026-03-10 11:00:00\nseed 1234\nframes 5\ntap 400 240\nwait 1.5\n"
        "tap 400 240\nwait 2\nswipe 100 100 300 120\nback\nframes 30\ndump\n";
    auto finalDump = [&] {
        TempDir dir;
        RunResult run = GrillvaneRun::script(script, dir / "data");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.dumps.empty() ? json() : run.last();
    };
    const json first = finalDump();
    ASSERT_FALSE(first.is_null());
    EXPECT_EQ(first, finalDump());
}

}  // namespace
