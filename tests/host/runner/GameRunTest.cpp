// The runner on the real game: first launch, the books in the dump, and determinism.
#include <algorithm>
#include <fstream>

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

// A resource folder that lacks some files: the rest are links to the real ones.
void linkResourcesExcept(const std::string& into, const std::vector<std::string>& missing) {
    std::filesystem::create_directories(into);
    for (const auto& entry : std::filesystem::directory_iterator(GV_RES_DIR)) {
        const std::string name = entry.path().filename().string();
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            std::filesystem::create_symlink(entry.path(), into + "/" + name);
    }
}

// A missing picture or sound is said once in the log, however often the game asks for it
// (the music at launch and at each shift, the smoke picture by both pans), and the screens
// work on without it: the first launch's intro still leads on with a touch.
TEST(GameRun, MissingPicturesAndSoundsAreSaidOnceAndThePlayGoesOn) {
    TempDir dir;
    linkResourcesExcept(dir / "res", {"HelloWorld.png", "RQBubble.png", "bkMusic.mp3"});
    std::ofstream(dir / "intro.gvs") << "date 2026-03-10 09:30:00\nseed 7\nlaunch\ndump\n";
    RunResult run = GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--data-dir", dir / "data", "--res-dir",
                                       dir / "res", "--script", dir / "intro.gvs", "--autoplay", "400",
                                       "--autoplay-mode", "1"},
                                      "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["scene"], "HelloWorld");
    // The bot got past the intro and played whole shifts at the fries station too.
    EXPECT_NE(run.err.find("grillvane: autoplay: 2 shifts ended"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("chips no is"), std::string::npos);
    for (const std::string line : {"Picture not found: HelloWorld.png", "Picture not found: RQBubble.png",
                                   "Sound not found: bkMusic.mp3"}) {
        const std::size_t first = run.err.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(run.err.find(line, first + 1), std::string::npos) << line << " said more than once";
    }
}

}  // namespace
