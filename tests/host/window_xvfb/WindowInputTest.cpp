// The real window under a virtual X server: at 800 x 480, 1600 x 960 and 2400 x 1440 the window
// shows the very picture the headless runner's screenshot of that scale does; at other sizes and shapes the game keeps its shape, a
// click lands in the game at the design point under the pointer, a click on a band beside or
// above the game reaches nothing, and Escape is the back key. What reached the game is read
// back from the window's --record script. "Share" saves the screen in the pictures folder.
// Under a window manager (openbox) F11 and Alt+Enter switch to full screen and back, the game
// letterboxed on the whole screen; the back key on the opening view closes the game as
// cleanly as closing its window does.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WindowTest.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;

// "Share" on the opening view saves the screen in the pictures folder the session names.
TEST_F(WindowTest, ShareSavesTheScreenInThePicturesFolder) {
    const std::filesystem::path dir = dir_;
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", (dir / "shots").c_str(), 1);
    const std::string window = openWindow(800, 480, "share");
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());

    // Past the intro to the opening view, then "Share" (design point (670, 50) of 800 x 480).
    click(window, 400, 240);
    const auto shown = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < shown) game_->readLine(100ms);
    click(window, 670, 430);
    const std::string said = "Share: saved the screen as ";
    ASSERT_TRUE(waitForText(*game_, said, 10000ms)) << game_->err();
    std::string line = game_->err().substr(game_->err().find(said));
    line = line.substr(0, line.find('\n'));
    const std::filesystem::path saved = line.substr(said.size());
    EXPECT_EQ(saved.parent_path(), dir / "shots");
    EXPECT_EQ(saved.extension(), ".png");
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_GT(std::filesystem::file_size(saved), 1000u);
    closeWindow(window);
}

class WindowPicture : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Whether the window's picture is the screenshot: the software renderer's exactly, GL ES 2's
    // (here Mesa's llvmpipe, asked for) within the bounds the GL renderer keeps to the software one.
    bool shows(const Difference& d) const {
        if (std::string(GetParam()) == "software") return d.differing == 0;
        return d.psnr >= 35 && d.far <= 800 * 480 / 1000;
    }
    Difference waitForPicture(const std::string& window, const Picture& shot, const std::string& grab) {
        return WindowTest::waitForPicture(window, shot, grab, [this](const Difference& d) { return shows(d); });
    }
};

// The window draws the game at its own pixels: at 800 x 480 its picture is the headless
// screenshot; resized to 1600 x 960 and 2400 x 1440 it shows the screenshots of scale 2 and 3,
// drawn from their art, without a restart.
TEST_P(WindowPicture, AtEachWholeScaleTheWindowShowsTheHeadlessScreenshotOfThatScale) {
    const std::string renderer = GetParam();
    if (import_.empty()) GTEST_SKIP() << "ImageMagick's import not installed";
    // The opening view holds still: the same screen in all, taken once nothing moves.
    const std::string script = dir_ + "/shot.gvs";
    std::ofstream(script) << "tap 400 240\nwait 2.5\n"
                          << "screenshot " << dir_ << "/headless-1.png\n"
                          << "screenshot " << dir_ << "/headless-2.png 2\n"
                          << "screenshot " << dir_ << "/headless-3.png 3\n";
    const Finished headless = runToEnd({GV_GRILLVANE, "--headless", "--data-dir", dir_ + "/headless", "--res-dir",
                                        GV_RES_DIR, "--script", script});
    ASSERT_EQ(headless.code, 0) << headless.err;

    const std::string window = openWindow(800, 480, "window", "", renderer);
    ASSERT_FALSE(window.empty()) << game_->err();
    click(window, 400, 240);  // the intro: any touch
    for (int scale : {1, 2, 3}) {
        if (scale > 1) {
            // In the screen's corner, so that the whole window fits on it.
            ASSERT_EQ(xdotool({"windowmove", window, "0", "0"}).code, 0);
            ASSERT_EQ(xdotool({"windowsize", window, std::to_string(800 * scale), std::to_string(480 * scale)}).code, 0);
        }
        const std::string shot = dir_ + "/headless-" + std::to_string(scale) + ".png";
        const Picture expected = readPng(shot);
        ASSERT_EQ(expected.width, 800 * scale);
        ASSERT_EQ(expected.height, 480 * scale);
        const std::string shown = dir_ + "/window-" + std::to_string(scale) + ".png";
        const Difference d = waitForPicture(window, expected, shown);
        EXPECT_TRUE(shows(d)) << "at scale " << scale << ": " << d.differing << " pixels differ, " << d.far
                              << " far off, PSNR " << d.psnr << " dB: compare " << shown << " with " << shot;
    }
    // Still frames pile up: they run but are not drawn again.
    std::this_thread::sleep_for(2000ms);
    closeWindow(window);
    unsigned long run = 0, drawn = 0;
    const std::size_t at = game_->err().rfind("Window: ");
    ASSERT_EQ(std::sscanf(game_->err().c_str() + at, "Window: %lu frames run, %lu drawn", &run, &drawn), 2)
        << game_->err();
    EXPECT_GT(run, 120u);
    EXPECT_LT(drawn, run / 2);
    EXPECT_NE(game_->err().find("Renderer: " + std::string(renderer == "gl" ? "gles2" : "software")), std::string::npos)
        << game_->err();
    EXPECT_NE(game_->err().find("Window: the game drawn at 2400 x 1440 of the window's 2400 x 1440 pixels (art of scale 3)"),
              std::string::npos)
        << game_->err();
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowPicture, ::testing::Values("software", "gl"),
                         [](const auto& info) { return std::string(info.param); });

class WindowBands : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Grabs the window until `holds` says yes of its picture or 20 s pass; the last grab.
    Picture grabUntil(const std::string& window, const std::function<bool(const Picture&)>& holds) {
        const std::string grab = dir_ + "/bands.png";
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        Picture shown;
        while (std::chrono::steady_clock::now() < deadline) {
            if (runToEnd({import_, "-window", window, grab}).code == 0) {
                shown = readPng(grab);
                if (shown.width == kWidth && holds(shown)) return shown;
            }
            game_->readLine(200ms);
        }
        return shown;
    }
    // A phone's 19.5:9: bands of 120 pixels beside the game at its design size.
    static constexpr int kWidth = 1040, kHeight = 480;
    static constexpr GamePlace kGame{120, 0, 800, 480};
    static constexpr double kStrays = 20;  // levels a band may stray from the game's edge
};

// The bands beside the game are the screen's own backdrop going on past the game's edges, not
// black: on the opening view its sunburst's oranges and its checkered floor, on the floor the
// wall, the counter and the kitchen, each beside its own part of the game's edge.
TEST_P(WindowBands, TheBandsGoOnFromTheScreensBackdrop) {
    if (import_.empty()) GTEST_SKIP() << "ImageMagick's import not installed";
    const std::string window = openWindow(kWidth, kHeight, "bands", "", GetParam());
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    auto strays = [](const Picture& p) {
        return std::max(bandStray(p, kGame, Band::Left), bandStray(p, kGame, Band::Right));
    };
    click(window, 520, 240);  // the intro: any touch
    const Picture opening = grabUntil(window, [&](const Picture& p) {
        return strays(p) <= kStrays && bandBrightness(p, kGame, Band::Left) > 300;
    });
    ASSERT_EQ(opening.width, kWidth);
    EXPECT_LE(strays(opening), kStrays) << "the opening view's bands";
    const double openingLeft = bandBrightness(opening, kGame, Band::Left);
    EXPECT_GT(openingLeft, 300) << "the sunburst's oranges, not black";

    // Start, a mode, a difficulty: the floor.
    for (const auto& [x, y] : {std::pair{810, 120}, std::pair{520, 204}, std::pair{520, 290}}) {
        click(window, x, y);
        std::this_thread::sleep_for(600ms);
    }
    const Picture floor = grabUntil(window, [&](const Picture& p) {
        return strays(p) <= kStrays && std::fabs(bandBrightness(p, kGame, Band::Left) - openingLeft) > 80;
    });
    ASSERT_EQ(floor.width, kWidth);
    EXPECT_LE(strays(floor), kStrays) << "the floor's bands";
    EXPECT_GT(std::fabs(bandBrightness(floor, kGame, Band::Left) - openingLeft), 80) << "the bands follow the screen";
    closeWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowBands, ::testing::Values("software", "gl"),
                         [](const auto& info) { return std::string(info.param); });

struct ClickCase {
    const char* name;
    int width, height;
    int gameX, gameY;  // window pixel of design point (200, 240)
    int bandX, bandY;  // a window pixel on a band, or -1 where the game fills the window
};

// Design point (200, 240) is a third of the way across and halfway up the game.
const ClickCase kClicks[] = {
    {"larger, same shape", 1200, 720, 300, 360, -1, -1},
    {"twice the size", 1600, 960, 400, 480, -1, -1},
    {"three times the size", 2400, 1440, 600, 720, -1, -1},
    {"wider: bands left and right", 1000, 480, 300, 240, 50, 240},
    {"taller: bands above and below", 800, 700, 200, 350, 400, 50},
    {"wide and large", 2000, 960, 600, 480, 1950, 100},
};

class WindowClicks : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(WindowClicks, LandOnTheDesignPointAndNotOnTheBands) {
    const ClickCase& c = GetParam();
    const std::string record = dir_ + "/played.gvs";
    const std::string window = openWindow(c.width, c.height, "data", record);
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    // The back key first, on the intro of the first launch, where it does nothing: on the
    // opening view the click leads to, it would close the game.
    ASSERT_EQ(xdotool({"key", "Escape"}).code, 0);
    if (c.bandX >= 0) click(window, c.bandX, c.bandY);
    click(window, c.gameX, c.gameY);

    // The recorder writes each event as it happens: wait for the click's end to be in the file.
    waitForRecorded(record, "\nup ");
    closeWindow(window);
    const std::string played = readFile(record);

    std::size_t downs = 0;
    for (std::size_t at = played.find("\ndown "); at != std::string::npos; at = played.find("\ndown ", at + 1)) ++downs;
    EXPECT_EQ(downs, 1u) << c.name << ": only the click on the game reaches it\n" << played;
    EXPECT_NE(played.find("\ndown 200 240\n"), std::string::npos) << played;
    EXPECT_NE(played.find("\nup 200 240\n"), std::string::npos) << played;
    EXPECT_NE(played.find("\nback\n"), std::string::npos) << played;
    // A clean close finishes the recording.
    EXPECT_NE(played.find("\ndump\n"), std::string::npos) << played;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowClicks, ::testing::ValuesIn(kClicks), [](const auto& info) {
    std::string name = std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    return name;
});

struct FullScreenCase {
    const char* name;
    const char* key;  // as xdotool names it
};

void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }

const FullScreenCase kFullScreenKeys[] = {{"F11", "F11"}, {"AltEnter", "alt+Return"}, {"AltKeypadEnter", "alt+KP_Enter"}};

class WindowFullScreen : public WindowTest, public ::testing::WithParamInterface<FullScreenCase> {};

// The screen is 2600 x 1600: in full screen the game is 2600 x 1560 with bands of 20 pixels
// above and below it, and design point (200, 240) is window pixel (650, 800).
TEST_P(WindowFullScreen, TheKeySwitchesBothWaysAndTheGameStaysLetterboxed) {
    const FullScreenCase& c = GetParam();
    if (!startWindowManager()) GTEST_SKIP() << "openbox not installed or not started";
    const std::string record = dir_ + "/played.gvs";
    const std::string window = openWindow(800, 480, "full", record);
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_EQ(xdotool({"windowactivate", "--sync", window}).code, 0);

    ASSERT_EQ(xdotool({"key", c.key}).code, 0);
    ASSERT_TRUE(waitForGeometry(window, "2600x1600")) << c.name << ": not full screen but " << geometry(window)
                                                      << "\n" << game_->err();
    // The server has the new size before the window manager has put the window in its place
    // and before the game has laid out for it: a click sent earlier lands somewhere else.
    ASSERT_TRUE(waitForPosition(window, "0,0")) << c.name << ": full screen at " << position(window);
    ASSERT_TRUE(waitForCount(*game_, "of the window's 2600 x 1600 pixels", 1)) << game_->err();
    click(window, 1300, 10);  // the band above
    click(window, 650, 800);
    waitForRecorded(record, "\nup ");
    if (!import_.empty()) {
        const std::string shown = dir_ + "/full.png";
        ASSERT_EQ(runToEnd({import_, "-window", "root", shown}).code, 0);
        const Picture screen = readPng(shown);
        ASSERT_EQ(screen.width, 2600);
        auto at = [&](int x, int y) { return &screen.rgba[(static_cast<std::size_t>(y) * screen.width + x) * 4]; };
        // The bands go on from the game's edges (the intro's, or the black around a screen
        // shrinking into the next).
        const GamePlace game{0, 20, 2600, 1560};
        EXPECT_LE(bandStray(screen, game, Band::Top), 20) << "the band above";
        EXPECT_LE(bandStray(screen, game, Band::Bottom), 20) << "the band below";
        EXPECT_GT(at(1300, 800)[0] + at(1300, 800)[1] + at(1300, 800)[2], 0) << "the game in the middle";
    }

    ASSERT_EQ(xdotool({"key", c.key}).code, 0);
    ASSERT_TRUE(waitForGeometry(window, "800x480")) << c.name << ": not back in the window but " << geometry(window);
    ASSERT_TRUE(waitForCount(*game_, "of the window's 800 x 480 pixels", 2)) << game_->err();  // at start, and now
    click(window, 600, 120);  // design point (600, 360)
    const std::string played = waitForRecorded(record, "\nup 600 360\n");
    closeWindow(window);

    std::size_t downs = 0;
    for (std::size_t at = played.find("\ndown "); at != std::string::npos; at = played.find("\ndown ", at + 1)) ++downs;
    EXPECT_EQ(downs, 2u) << "the band takes no click\n" << played;
    EXPECT_NE(played.find("\ndown 200 240\n"), std::string::npos) << played;
    EXPECT_NE(played.find("\ndown 600 360\n"), std::string::npos) << played;
    EXPECT_NE(game_->err().find("Window: full screen"), std::string::npos) << game_->err();
    EXPECT_NE(game_->err().find("Window: back in a window"), std::string::npos) << game_->err();
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowFullScreen, ::testing::ValuesIn(kFullScreenKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeavingCase {
    const char* name;
    bool backKey;  // else the window is closed
};

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

const LeavingCase kLeavings[] = {{"BackKeyOnTheOpeningView", true}, {"WindowClosed", false}};

class WindowLeaving : public WindowTest, public ::testing::WithParamInterface<LeavingCase> {};

// A second launch starts on the opening view. Leaving there by the back key ends the game as
// closing the window does: the run ends (exit 0) through the game's own close, which finishes
// the recording with its dump and closes the books (no write-ahead log left behind).
TEST_P(WindowLeaving, TheGameEndsCleanly) {
    const LeavingCase& c = GetParam();
    if (!startWindowManager()) GTEST_SKIP() << "openbox not installed or not started";
    const std::string data = dir_ + "/leaving";
    std::ofstream(dir_ + "/launch.gvs") << "date 2026-03-10\nlaunch\n";
    const Finished first = runToEnd({GV_GRILLVANE, "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script",
                                     dir_ + "/launch.gvs"});
    ASSERT_EQ(first.code, 0) << first.err;

    const std::string record = dir_ + "/played.gvs";
    const std::string window = openWindow(800, 480, "leaving", record);
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    if (c.backKey) {
        ASSERT_EQ(xdotool({"windowactivate", "--sync", window}).code, 0);
        ASSERT_EQ(xdotool({"key", "Escape"}).code, 0);
        EXPECT_EQ(game_->wait(15000ms), 0) << "the game did not end by itself\n" << game_->err();
    } else {
        closeWindow(window);
    }
    EXPECT_EQ(game_->err().find("the player is leaving") != std::string::npos, c.backKey) << game_->err();

    const std::string played = readFile(record);
    EXPECT_EQ(played.find("\nback\n") != std::string::npos, c.backKey) << played;
    EXPECT_NE(played.find("\ndump\n"), std::string::npos) << "the recording was not finished\n" << played;
    // The final dump line the window prints at its close.
    const std::string out = game_->out();
    EXPECT_NE(out.find("\"scene\":\"RQOpeningView\""), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(data + "/User.db"));
    EXPECT_FALSE(std::filesystem::exists(data + "/User.db-wal")) << "the books were not closed";
    EXPECT_TRUE(std::filesystem::exists(data + "/preferences.json"));
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLeaving, ::testing::ValuesIn(kLeavings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
