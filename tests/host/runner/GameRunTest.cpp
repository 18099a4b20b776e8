// The runner on the real game: first launch, the books in the dump, and determinism.
#include <algorithm>
#include <fstream>
#include <iterator>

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

struct MissingArtCase {
    const char* what;
    std::vector<std::string> missing;   // left out of the resource folder
    std::vector<std::string> cutShort;  // there, but only the first bytes of the PNG
};

// The summary line the bot writes at the end of its play.
std::string botSummary(const std::string& err) {
    const std::size_t at = err.find("grillvane: autoplay: ");
    return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
}

// Whatever is placed, sized or tapped by a picture's size works as with the picture itself
// when that picture is missing or cut short: the bot plays from the intro through the menus to
// the same two shifts, tap for tap, as with every picture there.
TEST(GameRun, MissingOrDamagedPicturesLeaveEveryScreenPlayable) {
    const MissingArtCase cases[] = {
        {"backgrounds", {"RQGameViewBkBelow.png", "RQOpeningViewBk.png", "RQPlaceChoosingViewBk.png"}, {}},
        {"menu items", {"RQOpeningViewMenuStart.png", "RQGameViewMenuChips.png", "RQGameViewMenuDrink.png"}, {}},
        {"station items", {"RQHamburgLayerBreadBelow.png", "RQHamburgLayerSteakContainer.png", "RQChipsLayerCushion.png"}, {}},
        {"cut short", {}, {"RQGameViewBkBelow.png", "RQOpeningViewMenuStart.png", "RQHamburgLayerSteakContainer.png"}},
    };
    auto play = [](const std::string& dir, const std::string& res) {
        std::ofstream(dir + "/play.gvs") << "date 2026-03-10 09:30:00\nseed 7\nlaunch\n";
        return GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--data-dir", dir + "/data", "--res-dir", res,
                                  "--script", dir + "/play.gvs", "--autoplay", "400", "--autoplay-mode", "1"},
                                 "");
    };
    TempDir whole;
    const RunResult withEveryPicture = play(whole.path(), GV_RES_DIR);
    ASSERT_EQ(withEveryPicture.exitCode, 0) << withEveryPicture.err;
    const std::string expected = botSummary(withEveryPicture.err);
    ASSERT_NE(expected.find("2 shifts ended"), std::string::npos) << expected;

    for (const MissingArtCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::vector<std::string> absent = c.missing;
        absent.insert(absent.end(), c.cutShort.begin(), c.cutShort.end());
        linkResourcesExcept(dir / "res", absent);
        for (const std::string& name : c.cutShort) {
            std::ifstream in(std::string(GV_RES_DIR) + "/" + name, std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            ASSERT_GT(bytes.size(), 100u) << name;
            std::ofstream(dir / "res/" + name, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        }
        const RunResult run = play(dir.path(), dir / "res");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(botSummary(run.err), expected);
        for (const std::string& name : c.missing)
            EXPECT_NE(run.err.find("Picture not found: " + name), std::string::npos) << name;
        for (const std::string& name : c.cutShort) {
            const std::string line = "Picture not readable: " + name;
            const std::size_t first = run.err.find(line);
            EXPECT_NE(first, std::string::npos) << name;
            EXPECT_EQ(run.err.find(line, first + 1), std::string::npos) << line << " said more than once";
        }
    }
}

}  // namespace
