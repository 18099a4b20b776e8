// How the window ends and what it says when it cannot start: told to end by a signal, it closes
// as by its close button (the books closed, their log folded, the preferences written) and
// exits 128 + the signal; where there is no display it says so and exits 4; where the books are
// open in another copy, or the data folder cannot be used, a message box says so (and stderr),
// and nothing is changed. Full screen asked for on a bare X server, with no window manager to
// carry it out, leaves the game drawn for the window it really has.
#include <csignal>

#include <gtest/gtest.h>

#include "FolderBytes.h"
#include "GrillvaneRun.h"
#include "WindowTest.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;
using nlohmann::json;

class WindowTold : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowTold, ClosesAsItsCloseButtonDoes) {
    const int signal = GetParam();
    const std::string data = dir_ + "/told";
    const std::string window = openWindow(800, 480, "told");
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_TRUE(game_->signal(signal));
    EXPECT_EQ(game_->wait(15000ms), 128 + signal) << game_->err();
    EXPECT_NE(game_->err().find("Window: told to end: closing"), std::string::npos) << game_->err();
    EXPECT_FALSE(std::filesystem::exists(data + "/User.db-wal")) << "the books' log was left unfolded";
    // The first launch's books, as the next start finds them, and their copy in the settings.
    const json prefs = json::parse(readFile(data + "/preferences.json"), nullptr, false);
    EXPECT_EQ(prefs.value("totalMoney", -1), 5000) << prefs.dump();
    RunResult next = GrillvaneRun::script("dump\n", data);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    ASSERT_EQ(next.dumps.size(), 1u);
    const json& db = next.last()["db"];
    EXPECT_EQ(db["playerCash"][0][1], 5000) << db.dump();
    ASSERT_EQ(db["gameInfo"].size(), 1u) << db.dump();
    EXPECT_EQ(db["gameInfo"][0][3], 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowTold, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
    return std::string(info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup");
});

// Nothing to open a window on: said in one line that names --headless, exit 4, and the game
// neither plays unseen nor touches its data folder.
TEST(WindowWithoutADisplay, SaysSoAndEnds) {
    TempDir dir;
    ChildProcess game({GV_GRILLVANE, "--data-dir", dir / "data", "--res-dir", GV_RES_DIR},
                      ChildProcess::Start{{}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {{"SDL_AUDIODRIVER", "dummy"}}, {}});
    EXPECT_EQ(game.wait(30000ms), 4) << game.err();
    EXPECT_NE(game.err().find("grillvane: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                              "is set); grillvane --headless plays without one"),
              std::string::npos)
        << game.err();
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

// F11 on a bare X server: no window manager takes the window to full screen, so it stays
// 800 x 480 and shows the whole game, exactly the headless screenshot, both ways.
TEST_F(WindowTest, FullScreenWithoutAWindowManagerKeepsTheWindowsOwnSize) {
    if (import_.empty()) GTEST_SKIP() << "ImageMagick's import not installed";
    const std::string script = dir_ + "/shot.gvs";
    std::ofstream(script) << "tap 400 240\nwait 2.5\nscreenshot " << dir_ << "/headless.png\n";
    const Finished headless = runToEnd({GV_GRILLVANE, "--headless", "--data-dir", dir_ + "/headless", "--res-dir",
                                        GV_RES_DIR, "--script", script});
    ASSERT_EQ(headless.code, 0) << headless.err;
    const Picture expected = readPng(dir_ + "/headless.png");

    const std::string window = openWindow(800, 480, "bare");
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    click(window, 400, 240);  // the intro: any touch
    for (const std::size_t switches : {1u, 2u}) {
        SCOPED_TRACE(switches == 1 ? "to full screen" : "back");
        ASSERT_EQ(xdotool({"key", "F11"}).code, 0);
        ASSERT_TRUE(waitForCount(*game_, switches == 1 ? "Window: full screen" : "Window: back in a window", 1))
            << game_->err();
        EXPECT_EQ(geometry(window), "800x480");
        const std::string grab = dir_ + "/window-" + std::to_string(switches) + ".png";
        const Difference d = waitForPicture(window, expected, grab, [](const Difference& d) { return d.differing == 0; });
        EXPECT_EQ(d.differing, 0) << "compare " << grab << " with " << dir_ << "/headless.png";
    }
    EXPECT_EQ(game_->err().find("of the window's 2600 x 1600 pixels"), std::string::npos) << game_->err();
    closeWindow(window);
}

struct RefusalCase {
    const char* name;
    bool heldByARunner;  // else the data folder is under a file
    int exitCode;
    const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class WindowRefused : public WindowTest, public ::testing::WithParamInterface<RefusalCase> {};

// A player who started the game from a menu sees no terminal: the window's host shows why it
// cannot start in a message box, and ends once it is closed.
TEST_P(WindowRefused, SaysWhyInAMessageBoxAndChangesNothing) {
    const RefusalCase& c = GetParam();
    std::string data = dir_ + "/data";
    std::unique_ptr<ChildProcess> holder;
    if (c.heldByARunner) {
        holder = std::make_unique<ChildProcess>(
            std::vector<std::string>{GV_GRILLVANE, "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR});
        ASSERT_TRUE(holder->write("date 2026-03-10\nlaunch\ndump\n"));
        ASSERT_TRUE(holder->readLine()) << holder->err();
    } else {
        std::ofstream(dir_ + "/file") << "a file";
        data = dir_ + "/file/data";
    }
    const auto bytes = c.heldByARunner ? folderBytes(data) : std::map<std::string, std::string>{};
    std::string says = c.says;
    if (c.heldByARunner) says += " (process " + std::to_string(holder->pid()) + ", grillvane)";

    // The box's title is UTF-8, which this xdotool's --name does not read: it is the window
    // that was not there before.
    auto shown = [&] { return xdotool({"search", "--onlyvisible", "--classname", ""}).out; };
    const std::string before = shown();
    game_ = std::make_unique<ChildProcess>(std::vector<std::string>{GV_GRILLVANE, "--data-dir", data, "--res-dir", GV_RES_DIR});
    ASSERT_TRUE(waitForText(*game_, says, 20000ms)) << game_->err();
    std::string id;
    for (const auto deadline = std::chrono::steady_clock::now() + 20s; id.empty() && std::chrono::steady_clock::now() < deadline;) {
        std::stringstream now(shown());
        for (std::string window; std::getline(now, window);)
            if (!window.empty() && before.find(window + "\n") == std::string::npos) id = window;
        game_->readLine(100ms);
    }
    ASSERT_FALSE(id.empty()) << "no message box\n" << game_->err();
    EXPECT_EQ(xdotool({"getwindowname", id}).out, "Grillvane\n");
    if (!import_.empty() && std::getenv("GV_KEEP_PICTURES"))
        runToEnd({import_, "-window", id, std::filesystem::temp_directory_path() / (std::string(c.name) + "-box.png")});
    // It waits for the player: Return closes it (without a window manager nothing gives it the
    // keyboard but the player, or here xdotool).
    ASSERT_EQ(xdotool({"windowfocus", "--sync", id}).code, 0);
    ASSERT_EQ(xdotool({"key", "Return"}).code, 0);
    EXPECT_EQ(game_->wait(15000ms), c.exitCode) << game_->err();
    if (c.heldByARunner) {
        EXPECT_EQ(folderBytes(data), bytes) << "the second copy changed the folder";
        ASSERT_TRUE(holder->write("quit\n"));
        EXPECT_EQ(holder->wait(), 0) << holder->err();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Why, WindowRefused,
    ::testing::Values(RefusalCase{"OpenInAnotherCopy", true, 3, "are open in another copy of the game"},
                      RefusalCase{"DataFolderUnusable", false, 2, "cannot use the data folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The other order: the window plays, and a runner started on its folder is told who has it.
TEST_F(WindowTest, ARunnerOnTheWindowsFolderIsToldAndChangesNothing) {
    const std::string data = dir_ + "/held";
    const std::string window = openWindow(800, 480, "held");
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    const auto before = folderBytes(data);
    const std::string script = dir_ + "/second.gvs";
    std::ofstream(script) << "dump\n";
    RunResult second = GrillvaneRun::run(
        {GV_GRILLVANE, "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script", script}, "");
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.dumps.empty());
    EXPECT_NE(second.err.find("are open in another copy of the game (process " + std::to_string(game_->pid()) +
                              ", grillvane)"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(folderBytes(data), before);
    closeWindow(window);
}

}  // namespace
