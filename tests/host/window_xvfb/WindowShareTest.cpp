// "Share" in the real window under a virtual X server: choosing it on the opening view saves
// the screen as a PNG in the pictures folder the session names and says where in the log.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// Drives the real windowed program under a private Xvfb display and checks the file that "Share"
// writes. The helpers look up the needed tools on PATH, run a tool to its end, and poll a child's
// error output for a log line. The test starts the X server first, since the game and xdotool both
// need its display number, then waits for the first frame before looking for the window. The saved
// path is taken from the log and checked on disk.
std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

int runToEnd(const std::vector<std::string>& argv) {
    ChildProcess p(argv);
    return p.started() ? p.wait(15000ms) : -1;
}

// Searches everything logged so far, so text that arrived earlier matches at once. The readLine
// call paces the loop, and any line it returns is dropped.
bool waitForText(ChildProcess& p, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (p.err().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        p.readLine(100ms);
    }
    return true;
}

TEST(WindowShare, ShareSavesTheScreenInThePicturesFolder) {
    const std::string xvfb = findProgram("Xvfb"), xdotool = findProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool not installed";
    // mkdtemp replaces the X's in place, so the folder's name is copied from pattern only
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "gvshare-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // Declared before the child processes, so it is destroyed after them. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};

    // With -displayfd 1 the server picks a free display and prints its number on stdout: "99"
    // becomes DISPLAY ":99".
    ChildProcess server({xvfb, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    auto number = server.readLine(10000ms);
    if (!number || number->empty()) GTEST_SKIP() << "Xvfb did not start: " << server.err();
    ::setenv("DISPLAY", (":" + *number).c_str(), 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", (dir / "shots").c_str(), 1);

    ChildProcess game({GV_GRILLVANE, "--data-dir", (dir / "data").string(), "--res-dir", GV_RES_DIR});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(waitForText(game, "Window: first frame drawn", 20000ms)) << game.err();
    ChildProcess search({xdotool, "search", "--sync", "--name", "^Grillvane$"});
    ASSERT_EQ(search.wait(15000ms), 0);
    // The search prints one window id per line; only the first is used.
    const std::string window = search.out().substr(0, search.out().find('\n'));

    // Past the intro to the opening view, then "Share" (design point (670, 50) of 800 x 480).
    // (No --sync: the pointer may already stand on the first point, the centre of the screen.)
    const auto click = [&](const char* x, const char* y) {
        ASSERT_EQ(runToEnd({xdotool, "mousemove", "--window", window, x, y}), 0);
        ASSERT_EQ(runToEnd({xdotool, "click", "1"}), 0);
    };
    click("400", "240");
    const auto shown = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < shown) game.readLine(100ms);
    // xdotool counts y from the top, the design point from the bottom: 480 - 50 = 430.
    click("670", "430");
    ASSERT_TRUE(waitForText(game, "Share: saved the screen as ", 10000ms)) << game.err();
    std::string line = game.err().substr(game.err().find("Share: saved the screen as "));
    line = line.substr(0, line.find('\n'));
    const std::filesystem::path saved = line.substr(std::string("Share: saved the screen as ").size());
    EXPECT_EQ(saved.parent_path(), dir / "shots");
    EXPECT_EQ(saved.extension(), ".png");
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_GT(std::filesystem::file_size(saved), 1000u);

    ChildProcess pid({xdotool, "getwindowpid", window});
    ASSERT_EQ(pid.wait(15000ms), 0);
    ::kill(std::atoi(pid.out().c_str()), SIGTERM);
    // Exit code 0 means SIGTERM led to an orderly end.
    EXPECT_EQ(game.wait(15000ms), 0) << game.err();
}

}  // namespace
