#pragma once
// The real window under a virtual X server: each case starts its own Xvfb (and, where it needs
// one, a window manager) and its own game, and reads what the game says on stderr.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace windowtest {

using namespace std::chrono_literals;

inline std::string findProgram(const char* name) {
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
inline Finished runToEnd(const std::vector<std::string>& argv) {
    ChildProcess p(argv);
    if (!p.started()) return {-1, {}, {}};
    const int code = p.wait(std::chrono::milliseconds(15000));
    return {code, p.out(), p.err()};
}

// Reads stderr of a running child until `text` appears or the time is up.
inline bool waitForText(ChildProcess& p, const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (p.err().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        p.readLine(std::chrono::milliseconds(100));
    }
    return true;
}

inline std::string readFile(const std::string& path) {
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

inline Picture readPng(const std::string& path) {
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
inline Difference compare(const Picture& a, const Picture& b) {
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

// A band around the game in a window's picture, and the game's place there (pixels from the
// top left).
enum class Band { Left, Right, Top, Bottom };
struct GamePlace {
    int x, y, width, height;
};

// The band's middle line across it: a column of a band beside the game, a row of one above or below.
inline int bandMiddle(const Picture& p, GamePlace game, Band band) {
    return band == Band::Left ? game.x / 2
         : band == Band::Right ? (game.x + game.width + p.width) / 2
         : band == Band::Top ? game.y / 2 : (game.y + game.height + p.height) / 2;
}

// How far a band strays from continuing the game's picture beside it, as a mean over the
// band's lines (rows of a band beside the game, columns of one above or below): the colour in
// the middle of the band's line against the mean of the game's outermost pixels within ten
// design points of that line (0 to 255, the mean of the three channels' differences). The bands
// continue a backdrop's edge in stops of 20 points, blended: a few levels off it on a plain
// backdrop, a dozen on a checkered floor; black bands beside a lit game stray by a hundred.
inline double bandStray(const Picture& p, GamePlace game, Band band) {
    const bool side = band == Band::Left || band == Band::Right;
    const int lines = side ? game.height : game.width;
    const int half = static_cast<int>(std::lround(10.0 * game.width / 800.0));
    const int middle = bandMiddle(p, game, band);
    // The game's outermost line beside the band.
    const int edge = band == Band::Left ? game.x
                   : band == Band::Right ? game.x + game.width - 1
                   : band == Band::Top ? game.y : game.y + game.height - 1;
    auto at = [&](int along, int across) {
        const int x = side ? across : along, y = side ? along : across;
        return &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    };
    const int first = side ? game.y : game.x;
    double sum = 0;
    for (int i = 0; i < lines; ++i) {
        const int from = std::max(0, i - half), to = std::min(lines, i + half + 1);
        double mean[3] = {0, 0, 0};
        for (int j = from; j < to; ++j)
            for (int c = 0; c < 3; ++c) mean[c] += at(first + j, edge)[c];
        double off = 0;
        for (int c = 0; c < 3; ++c) off += std::fabs(at(first + i, middle)[c] - mean[c] / (to - from));
        sum += off / 3;
    }
    return lines > 0 ? sum / lines : 0;
}

// The mean colour of a band's middle line, its channels summed (0 to 765).
inline double bandBrightness(const Picture& p, GamePlace game, Band band) {
    const bool side = band == Band::Left || band == Band::Right;
    const int middle = bandMiddle(p, game, band);
    const int lines = side ? game.height : game.width, first = side ? game.y : game.x;
    double sum = 0;
    for (int i = 0; i < lines; ++i) {
        const int x = side ? middle : first + i, y = side ? first + i : middle;
        const unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        sum += px[0] + px[1] + px[2];
    }
    return lines > 0 ? sum / lines : 0;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = findProgram("Xvfb");
        xdotool_ = findProgram("xdotool");
        import_ = findProgram("import");
        openbox_ = findProgram("openbox");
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
        manager_.reset();
        server_.reset();  // likewise
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    Finished xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool_);
        return runToEnd(args);
    }
    // A window manager on the display, for what only one does (full screen, focus); false when
    // none is installed or it did not start.
    bool startWindowManager() {
        if (openbox_.empty()) return false;
        // It runs the start-up command once it manages the screen.
        manager_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{openbox_, "--sm-disable", "--startup", "echo managing"});
        // (Its own notes come on stdout too.)
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline)
            if (const auto line = manager_->readLine(std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()));
                !line || *line == "managing")
                return line.has_value();
        return false;
    }
    // "WxH" of the window as the X server has it now.
    std::string geometry(const std::string& window) {
        const Finished g = xdotool({"getwindowgeometry", window});
        const std::size_t at = g.out.find("Geometry: ");
        if (g.code != 0 || at == std::string::npos) return {};
        return g.out.substr(at + 10, g.out.find('\n', at) - at - 10);
    }
    // Waits (bounded) until the window has that size, reading the game's output meanwhile.
    bool waitForGeometry(const std::string& window, const std::string& size) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (geometry(window) != size) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            game_->readLine(100ms);
        }
        return true;
    }
    // "X,Y" of the window on the screen as the X server has it now.
    std::string position(const std::string& window) {
        const Finished g = xdotool({"getwindowgeometry", window});
        const std::size_t at = g.out.find("Position: ");
        if (g.code != 0 || at == std::string::npos) return {};
        return g.out.substr(at + 10, g.out.find(' ', at + 10) - at - 10);
    }
    bool waitForPosition(const std::string& window, const std::string& where) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (position(window) != where) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            game_->readLine(100ms);
        }
        return true;
    }
    // Waits (bounded) until the game has said `text` `times` times.
    static bool waitForCount(ChildProcess& p, const std::string& text, std::size_t times) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        auto count = [&] {
            std::size_t n = 0;
            for (std::size_t at = p.err().find(text); at != std::string::npos; at = p.err().find(text, at + 1)) ++n;
            return n;
        };
        while (count() < times) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            p.readLine(100ms);
        }
        return true;
    }
    // Waits (bounded) until the recording holds `text`.
    std::string waitForRecorded(const std::string& record, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::string played;
        while ((played = readFile(record)).find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            game_->readLine(100ms);
        return played;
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
    // Grabs the window until its picture against `shot` is one that `shows`, or 20 s pass; the
    // last grab's difference (differing -1 when no grab had the shot's size).
    Difference waitForPicture(const std::string& window, const Picture& shot, const std::string& grab,
                              const std::function<bool(const Difference&)>& shows) {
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
    // SIGTERM closes the window as its close button does, the exit code saying that the game
    // was told to end (128 + 15); the window names the game's own pid.
    void closeWindow(const std::string& window) {
        const Finished pid = xdotool({"getwindowpid", window});
        ASSERT_EQ(pid.code, 0);
        ASSERT_GT(std::atoi(pid.out.c_str()), 0);
        ::kill(std::atoi(pid.out.c_str()), SIGTERM);
        EXPECT_EQ(game_->wait(15000ms), 128 + SIGTERM) << game_->err();
    }

    std::string xvfb_, xdotool_, import_, openbox_, dir_, display_;
    std::unique_ptr<ChildProcess> server_, manager_, game_;
};

}  // namespace windowtest
