// The window as a desktop player meets it, under a virtual X server with a window manager: it
// shows the game's own icon, is never smaller than the game, comes back at the size and place
// and in or out of full screen as the last run left it, and the click that focuses it reaches
// the game.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowPlace : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string tool = XSession::missing(); !tool.empty()) GTEST_SKIP() << tool << " not installed";
        dir_ = gvtest::makeTempFolder("gvplace").string();
        ASSERT_TRUE(x_.start(2600, 1600)) << x_.why();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        game_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    // Starts the game on the test's data folder with these flags; the window's id.
    std::string open(std::vector<std::string> flags) {
        std::vector<std::string> argv{GV_GRILLVANE, "--data-dir", dir_ + "/data", "--res-dir", GV_RES_DIR,
                                      "--renderer", "software"};
        argv.insert(argv.end(), flags.begin(), flags.end());
        game_ = std::make_unique<ChildProcess>(argv);
        if (!game_->started() || !game_->waitForErr("Window: first frame drawn", 20000ms)) return {};
        return x_.window("Grillvane");
    }
    // Closes it as its close button does (told to end by SIGTERM: exit 128 + 15); its exit code.
    int close(const std::string& window) {
        const XSession::Finished pid = x_.xdotool({"getwindowpid", window});
        if (pid.code != 0 || std::atoi(pid.out.c_str()) <= 0) return -1;
        ::kill(std::atoi(pid.out.c_str()), SIGTERM);
        return game_->wait(15000ms);
    }
    bool waitForSize(const std::string& window, const std::string& size) {
        return XSession::waitUntil(*game_, [&] { return x_.size(window) == size; });
    }
    bool waitForPlace(const std::string& window, const std::string& place) {
        return XSession::waitUntil(*game_, [&] { return x_.place(window) == place; });
    }
    bool waitForSaid(const std::string& text) {
        return XSession::waitUntil(*game_, [&] { return game_->err().find(text) != std::string::npos; });
    }
    nlohmann::json preferences() const {
        return nlohmann::json::parse(readFile(dir_ + "/data/preferences.json"), nullptr, false);
    }

    XSession x_;
    std::string dir_;
    std::unique_ptr<ChildProcess> game_;
};

// The icon the window shows (its _NET_WM_ICON: width, height, then a pixel a number, ARGB) is
// the art step's icon of the game, pixel for pixel.
TEST_F(WindowPlace, ShowsTheGamesOwnIcon) {
    const std::string xprop = XSession::findProgram("xprop");
    if (xprop.empty()) GTEST_SKIP() << "xprop not installed";
    const std::string window = open({});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    const XSession::Finished icon =
        XSession::run({xprop, "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+\n", "_NET_WM_ICON"});
    ASSERT_EQ(icon.code, 0) << icon.err;
    std::vector<unsigned long> numbers;
    std::stringstream list(icon.out.substr(icon.out.find('=') + 1));
    for (std::string n; std::getline(list, n, ',');) numbers.push_back(std::strtoul(n.c_str(), nullptr, 10));
    ASSERT_GE(numbers.size(), 2u) << "the window has no icon: " << icon.out;

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    const std::string file = std::string(GV_ICONS_DIR) + "/grillvane-64.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&png, file.c_str())) << file;
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr));
    ASSERT_EQ(numbers[0], png.width);
    ASSERT_EQ(numbers[1], png.height);
    ASSERT_EQ(numbers.size(), 2 + rgba.size() / 4);
    long differing = 0;
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const unsigned char* p = &rgba[i * 4];
        const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                                   (static_cast<unsigned long>(p[1]) << 8) | p[2];
        if (numbers[2 + i] != argb) ++differing;
    }
    EXPECT_EQ(differing, 0) << "pixels of the window's icon differ from " << file;
    EXPECT_EQ(close(window), 128 + SIGTERM) << game_->err();
}

// Asked for less, at start or by the window manager, the window stays the game's size.
TEST_F(WindowPlace, IsNeverSmallerThanTheGame) {
    const std::string window = open({"--width", "400", "--height", "240"});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_TRUE(waitForSize(window, "800x480")) << "opened at " << x_.size(window);
    ASSERT_EQ(x_.xdotool({"windowsize", window, "300", "200"}).code, 0);
    // The manager takes requests in turn: once the next one is done, the first was answered.
    ASSERT_EQ(x_.xdotool({"windowsize", window, "900", "540"}).code, 0);
    ASSERT_TRUE(waitForSize(window, "900x540")) << x_.size(window);
    ASSERT_TRUE(waitForSaid("of the window's 900 x 540 pixels")) << game_->err();
    EXPECT_EQ(close(window), 128 + SIGTERM);
    for (const char* smaller : {"of the window's 400 x 240", "of the window's 300 x 200", "of the window's 800 x 200",
                                "of the window's 300 x 480"})
        EXPECT_EQ(game_->err().find(smaller), std::string::npos) << game_->err();
}

// Moved and resized, then closed: the next run opens there at that size; closed in full
// screen: the next opens in full screen, and leaving it finds the window where it was.
TEST_F(WindowPlace, ComesBackAsTheLastRunLeftIt) {
    std::string window = open({"--width", "900", "--height", "540"});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_EQ(x_.xdotool({"windowmove", window, "300", "200"}).code, 0);
    ASSERT_EQ(x_.xdotool({"windowsize", window, "1000", "600"}).code, 0);
    ASSERT_TRUE(waitForSize(window, "1000x600")) << x_.size(window);
    ASSERT_TRUE(waitForSaid("of the window's 1000 x 600 pixels")) << game_->err();
    const std::string place = x_.place(window);
    ASSERT_EQ(close(window), 128 + SIGTERM) << game_->err();
    nlohmann::json prefs = preferences();
    const nlohmann::json first = prefs;
    EXPECT_EQ(prefs["windowWidth"], 1000) << prefs;
    EXPECT_EQ(prefs["windowHeight"], 600) << prefs;
    EXPECT_EQ(prefs["windowFullScreen"], false) << prefs;

    window = open({});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    EXPECT_TRUE(waitForSize(window, "1000x600")) << x_.size(window);
    EXPECT_TRUE(waitForPlace(window, place)) << "at " << x_.place(window) << ", not " << place;
    ASSERT_EQ(x_.xdotool({"windowactivate", "--sync", window}).code, 0);
    ASSERT_EQ(x_.xdotool({"key", "F11"}).code, 0);
    ASSERT_TRUE(waitForSize(window, "2600x1600")) << "not full screen but " << x_.size(window);
    ASSERT_EQ(close(window), 128 + SIGTERM) << game_->err();
    prefs = preferences();
    EXPECT_EQ(prefs["windowFullScreen"], true) << prefs;
    EXPECT_EQ(prefs["windowWidth"], 1000) << "the size out of full screen is kept: " << prefs;

    window = open({});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_TRUE(waitForSize(window, "2600x1600")) << "not full screen but " << x_.size(window);
    ASSERT_TRUE(waitForSaid("of the window's 2600 x 1600 pixels")) << game_->err();
    ASSERT_EQ(x_.xdotool({"windowactivate", "--sync", window}).code, 0);
    ASSERT_EQ(x_.xdotool({"key", "F11"}).code, 0);
    EXPECT_TRUE(waitForSize(window, "1000x600")) << x_.size(window);
    EXPECT_TRUE(waitForPlace(window, place)) << "at " << x_.place(window) << ", not " << place;
    EXPECT_EQ(close(window), 128 + SIGTERM) << game_->err();
    // Three runs later the place kept has not crept by the frame's width.
    prefs = preferences();
    for (const char* key : {"windowX", "windowY", "windowWidth", "windowHeight"}) EXPECT_EQ(prefs[key], first[key]) << key;
}

// Another window has the focus; a click on the game's both focuses it and reaches the game
// (the intro of a first launch leads on at any touch, which the recording writes down).
TEST_F(WindowPlace, TheClickThatFocusesTheWindowReachesTheGame) {
    const std::string xmessage = XSession::findProgram("xmessage");
    if (xmessage.empty()) GTEST_SKIP() << "xmessage not installed";
    const std::string record = dir_ + "/played.gvs";
    const std::string window = open({"--width", "800", "--height", "480", "--record", record});
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ChildProcess other({xmessage, "-geometry", "+0+0", "-title", "elsewhere", "another program"});
    const std::string elsewhere = x_.window("elsewhere");
    ASSERT_FALSE(elsewhere.empty());
    ASSERT_EQ(x_.xdotool({"windowactivate", "--sync", elsewhere}).code, 0);
    ASSERT_EQ(x_.xdotool({"getactivewindow"}).out, elsewhere + "\n");

    ASSERT_EQ(x_.xdotool({"mousemove", "--sync", "--window", window, "400", "240"}).code, 0);
    ASSERT_EQ(x_.xdotool({"click", "1"}).code, 0);
    EXPECT_TRUE(XSession::waitUntil(*game_, [&] { return readFile(record).find("\nup 400 240\n") != std::string::npos; }))
        << "the click was lost:\n" << readFile(record);
    EXPECT_EQ(close(window), 128 + SIGTERM) << game_->err();
}

}  // namespace
