// The real window under a virtual X server: a click of the X server's own input lands in the
// game at the design point under the pointer, whatever the window size, and Escape is the
// back key. What reached the game is read back from the window's --record script.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs a short helper to its end; its exit code and output.
struct Finished { int code; std::string out; };
Finished runToEnd(const std::vector<std::string>& argv) {
    ChildProcess p(argv);
    if (!p.started()) return {-1, {}};
    const int code = p.wait(std::chrono::milliseconds(15000));
    return {code, p.out()};
}

// Reads stderr of a running child until `text` appears or the time is up.
bool waitForText(ChildProcess& p, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (p.err().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        p.readLine(std::chrono::milliseconds(100));
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = findProgram("Xvfb");
        xdotool_ = findProgram("xdotool");
        if (xvfb_.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool not installed";
        dir_ = gvtest::makeTempFolder("gvwindow").string();
        // Xvfb picks a free display itself and names it on stdout once it accepts clients.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb_, "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        auto number = server_->readLine(10000ms);
        ASSERT_TRUE(number && !number->empty()) << "Xvfb did not start: " << server_->err();
        display_ = ":" + *number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    void TearDown() override {
        game_.reset();    // killed and reaped if still running
        server_.reset();  // likewise
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    Finished xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool_);
        return runToEnd(args);
    }

    std::string xvfb_, xdotool_, dir_, display_;
    std::unique_ptr<ChildProcess> server_, game_;
};

TEST_F(WindowInputTest, ClickInALargerWindowArrivesAtTheDesignPoint) {
    const std::string record = dir_ + "/played.gvs";
    game_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        GV_GRILLVANE, "--data-dir", dir_ + "/data", "--res-dir", GV_RES_DIR, "--width", "1200", "--height", "720",
        "--record", record});
    ASSERT_TRUE(game_->started());
    ASSERT_TRUE(waitForText(*game_, "Window: first frame drawn", 20000ms)) << game_->err();

    const Finished found = xdotool({"search", "--sync", "--name", "^Grillvane$"});
    ASSERT_EQ(found.code, 0) << found.out;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    // Window pixel (300, 360) of 1200 x 720 is design point (200, 240) of 800 x 480.
    ASSERT_EQ(xdotool({"mousemove", "--sync", "--window", window, "300", "360"}).code, 0);
    ASSERT_EQ(xdotool({"click", "1"}).code, 0);
    ASSERT_EQ(xdotool({"key", "Escape"}).code, 0);

    // The recorder writes each event as it happens: wait for both to be in the file.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string played;
    while ((played = readFile(record)).find("back") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        game_->readLine(100ms);
    // SDL turns SIGTERM into a window close; the window names the game's own pid.
    const Finished pid = xdotool({"getwindowpid", window});
    ASSERT_EQ(pid.code, 0);
    ASSERT_GT(std::atoi(pid.out.c_str()), 0);
    ::kill(std::atoi(pid.out.c_str()), SIGTERM);
    EXPECT_EQ(game_->wait(15000ms), 0) << game_->err();
    played = readFile(record);

    EXPECT_NE(played.find("\ndown 200 240\n"), std::string::npos) << played;
    EXPECT_NE(played.find("\nup 200 240\n"), std::string::npos) << played;
    EXPECT_NE(played.find("\nback\n"), std::string::npos) << played;
    // A clean close finishes the recording.
    EXPECT_NE(played.find("\ndump\n"), std::string::npos) << played;
}

}  // namespace
