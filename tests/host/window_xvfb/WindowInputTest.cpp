// The real window under a virtual X server: at 800 x 480, 1600 x 960 and 2400 x 1440 the window
// shows the very picture the headless runner's screenshot of that scale does; at other sizes and shapes the game keeps its shape, a
// click lands in the game at the design point under the pointer, a click on a band beside or
// above the game reaches nothing, and Escape is the back key. What reached the game is read
// back from the window's --record script. "Share" saves the screen in the pictures folder.
#include <chrono>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <unistd.h>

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
struct Finished { int code; std::string out; std::string err; };
Finished runToEnd(const std::vector<std::string>& argv) {
    ChildProcess p(argv);
    if (!p.started()) return {-1, {}, {}};
    const int code = p.wait(std::chrono::milliseconds(15000));
    return {code, p.out(), p.err()};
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

// Colour as stored, 4 bytes a pixel; the alpha the offscreen picture keeps is not shown on screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

// How far two pictures of one size are apart, in colour only.
struct Difference {
    long differing = 0;  // pixels whose colour differs at all
    long far = 0;        // pixels with a channel off by more than 20 %
    double psnr = 0;     // dB; infinite when equal
};
Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    double squares = 0;
    long channels = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int off = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            worst = std::max(worst, off);
            squares += double(off) * off;
            ++channels;
        }
        if (worst > 0) ++d.differing;
        if (worst > 51) ++d.far;
    }
    d.psnr = squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / (squares / double(channels)));
    return d;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = findProgram("Xvfb");
        xdotool_ = findProgram("xdotool");
        import_ = findProgram("import");
        if (xvfb_.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool not installed";
        dir_ = gvtest::makeTempFolder("gvwindow").string();
        // Xvfb picks a free display itself and names it on stdout once it accepts clients.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb_, "-displayfd", "1", "-screen", "0", "2600x1600x24", "-nolisten", "tcp"});
        auto number = server_->readLine(10000ms);
        ASSERT_TRUE(number && !number->empty()) << "Xvfb did not start: " << server_->err();
        display_ = ":" + *number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    // Starts the game in a window of that size, recording into `record`; the window's id.
    std::string openWindow(int width, int height, const std::string& name, const std::string& record = "",
                           const std::string& renderer = "software") {
        std::vector<std::string> argv{GV_GRILLVANE, "--data-dir", dir_ + "/" + name, "--res-dir", GV_RES_DIR,
                                      "--width", std::to_string(width), "--height", std::to_string(height),
                                      "--renderer", renderer};
        if (!record.empty()) {
            argv.push_back("--record");
            argv.push_back(record);
        }
        game_ = std::make_unique<ChildProcess>(argv);
        if (!game_->started() || !waitForText(*game_, "Window: first frame drawn", 20000ms)) return {};
        const Finished found = xdotool({"search", "--sync", "--name", "^Grillvane$"});
        if (found.code != 0) return {};
        return found.out.substr(0, found.out.find('\n'));
    }
    void click(const std::string& window, int x, int y) {
        // --sync waits for the pointer to move: start from a corner, as it may be there already.
        ASSERT_EQ(xdotool({"mousemove", "0", "0"}).code, 0);
        ASSERT_EQ(xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)}).code, 0);
        ASSERT_EQ(xdotool({"click", "1"}).code, 0);
    }
    // SDL turns SIGTERM into a window close; the window names the game's own pid.
    void closeWindow(const std::string& window) {
        const Finished pid = xdotool({"getwindowpid", window});
        ASSERT_EQ(pid.code, 0);
        ASSERT_GT(std::atoi(pid.out.c_str()), 0);
        ::kill(std::atoi(pid.out.c_str()), SIGTERM);
        EXPECT_EQ(game_->wait(15000ms), 0) << game_->err();
    }

    std::string xvfb_, xdotool_, import_, dir_, display_;
    std::unique_ptr<ChildProcess> server_, game_;
};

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
    // Grabs the window until it shows `shot` or 20 s pass; the last grab's difference.
    Difference waitForPicture(const std::string& window, const Picture& shot, const std::string& grab) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        Difference d;
        d.differing = -1;
        while (std::chrono::steady_clock::now() < deadline) {
            if (runToEnd({import_, "-window", window, grab}).code == 0) {
                const Picture shown = readPng(grab);
                if (shown.width == shot.width && shown.height == shot.height) {
                    d = compare(shown, shot);
                    if (shows(d)) return d;
                }
            }
            game_->readLine(200ms);
        }
        return d;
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
    if (c.bandX >= 0) click(window, c.bandX, c.bandY);
    click(window, c.gameX, c.gameY);
    ASSERT_EQ(xdotool({"key", "Escape"}).code, 0);

    // The recorder writes each event as it happens: wait for the back key to be in the file.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string played;
    while ((played = readFile(record)).find("back") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        game_->readLine(100ms);
    closeWindow(window);
    played = readFile(record);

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

}  // namespace
