// Real keys and a controller in the window under a virtual X server. Keys come from xdotool
// through the X server, SDL and the window's own input path; the controller is SDL's virtual
// joystick, plugged in, worked and unplugged while the game runs through the pipe the window
// reads with GV_VIRTUAL_PAD. Each step must bring the window to what the headless runner shows
// after the same `key` or `pad` line: on a screen that holds still the very same picture, on
// the floor and its pause menu (which move on their own) the focus ring in the same place. The
// steps walk every kind of key and button: the focus moved by Tab, Shift+Tab, the arrows, the
// d-pad and the stick; taps by Return, Space, Keypad Enter and A; the back key by Escape,
// Backspace, B and Start; a table by its digit; a shift entered and left.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WindowTest.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;
using nlohmann::json;

// How the window shows that a step came through.
enum class Shows {
    Recorded,  // only in the recording (the intro, which moves)
    Picture,   // the runner's very picture: a screen that holds still
    Ring,      // the focus ring where the runner draws it: a screen that moves on its own
};

struct Step {
    const char* does;
    std::vector<std::string> input;  // xdotool's arguments, or the virtual controller's lines
    const char* line;                // the runner's line that does the same
    const char* scene;               // where the runner is after it
    Shows shows;
};

// The ring's colour, as the engine draws it.
constexpr unsigned char kRing[3] = {255, 196, 0};

bool isRing(const Picture& p, std::size_t pixel) {
    const unsigned char* c = &p.rgba[pixel * 4];
    return c[0] == kRing[0] && c[1] == kRing[1] && c[2] == kRing[2];
}

class WindowKeys : public WindowTest {
protected:
    // The runner's dumps and screenshots after each step's line (each given time to settle).
    void takeReference(const std::vector<Step>& steps) {
        std::ofstream script(dir_ + "/reference.gvs");
        for (std::size_t i = 0; i < steps.size(); ++i)
            script << steps[i].line << "\nwait 2.5\ndump\nscreenshot " << shot(i) << "\n";
        script.close();
        const Finished run = runToEnd({GV_GRILLVANE, "--headless", "--data-dir", dir_ + "/reference", "--res-dir",
                                       GV_RES_DIR, "--script", dir_ + "/reference.gvs"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::istringstream lines(run.out);
        std::size_t i = 0;
        for (std::string line; std::getline(lines, line) && i < steps.size(); ++i)
            ASSERT_EQ(json::parse(line).at("scene"), std::string(steps[i].scene)) << "the runner after " << steps[i].does;
        ASSERT_EQ(i, steps.size());
    }
    std::string shot(std::size_t i) const { return dir_ + "/reference-" + std::to_string(i) + ".png"; }

    std::size_t recordedCount(const std::string& text) const {
        const std::string played = readFile(record_);
        std::size_t n = 0;
        for (std::size_t at = played.find(text); at != std::string::npos; at = played.find(text, at + 1)) ++n;
        return n;
    }
    bool waitForRecordedCount(const std::string& text, std::size_t times) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (recordedCount(text) < times) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            game_->readLine(100ms);
        }
        return true;
    }

    // Grabs the window until every pixel of the runner's ring is the ring's colour there too.
    bool waitForRing(const std::string& window, const Picture& expected) {
        std::vector<std::size_t> ring;
        for (std::size_t i = 0; i < expected.rgba.size() / 4; ++i)
            if (isRing(expected, i)) ring.push_back(i);
        EXPECT_FALSE(ring.empty()) << "the runner drew no ring";
        const std::string grab = dir_ + "/grab.png";
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (runToEnd({import_, "-window", window, grab}).code == 0) {
                const Picture shown = readPng(grab);
                if (shown.width == expected.width && shown.height == expected.height &&
                    std::all_of(ring.begin(), ring.end(), [&](std::size_t i) { return isRing(shown, i); }))
                    return true;
            }
            game_->readLine(200ms);
        }
        return false;
    }

    // The window through the steps from `from` up to `to`; `send` gives a step's input to the game.
    void play(const std::string& window, const std::vector<Step>& steps, std::size_t from, std::size_t to,
              const std::function<void(const Step&)>& send) {
        for (std::size_t i = from; i < to; ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE(step.does);
            // The recording names what reached the game: the key or button, or the back key.
            const std::string line = step.line;
            const std::string recorded = "\n" + (line == "key Escape" || line == "key Backspace" ? "back" : line) + "\n";
            const std::size_t before = recordedCount(recorded);
            send(step);
            ASSERT_TRUE(waitForRecordedCount(recorded, before + 1)) << "nothing more of" << recorded << readFile(record_);
            const Picture expected = readPng(shot(i));
            ASSERT_EQ(expected.width, 800);
            switch (step.shows) {
            case Shows::Recorded: break;
            case Shows::Picture: {
                const Difference d = WindowTest::waitForPicture(window, expected, dir_ + "/grab.png",
                                                                [](const Difference& d) { return d.differing == 0; });
                ASSERT_EQ(d.differing, 0) << "the window is not the runner's picture after " << step.line << ": compare "
                                          << dir_ << "/grab.png with " << shot(i) << "\n" << readFile(record_);
                break;
            }
            case Shows::Ring:
                ASSERT_TRUE(waitForRing(window, expected))
                    << "no ring where the runner has it after " << step.line << ": compare " << dir_ << "/grab.png with "
                    << shot(i) << "\n" << readFile(record_);
                break;
            }
        }
    }

    // The dump the window writes at its close.
    json closingDump(const std::string& window) {
        closeWindow(window);
        std::istringstream lines(game_->out());
        std::string last;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) last = line;
        return json::parse(last, nullptr, false);
    }

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        if (import_.empty()) GTEST_SKIP() << "ImageMagick's import not installed";
        // Nothing the steps do may reach the player's own folders.
        ::setenv("HOME", dir_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        record_ = dir_ + "/played.gvs";
    }
    void TearDown() override {
        ::unsetenv(VirtualPadVariable);
        WindowTest::TearDown();
    }
    static constexpr const char* VirtualPadVariable = "GV_VIRTUAL_PAD";
    std::string record_;
};

// The frames between one line of the recording and the next.
std::vector<unsigned long> framesBetween(const std::string& played, const std::string& line, std::size_t from) {
    std::vector<unsigned long> gaps;
    std::istringstream lines(played.substr(from));
    unsigned long since = 0;
    bool seen = false;
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, std::regex("frames (\\d+)"))) {
            since += std::stoul(m[1]);
        } else if (l == line) {
            if (seen) gaps.push_back(since);
            seen = true;
            since = 0;
        }
    }
    return gaps;
}

// The first launch: the intro, the opening view, the settings (where Return is held on the
// music switch), the ranks, a shift entered by keys, a table by its digit, its pause menu, and
// home again.
const std::vector<Step> kKeySteps = {
    {"Tab on the intro only shows the ring", {"key", "Tab"}, "key Tab", "HelloWorld", Shows::Recorded},
    {"Return taps the intro", {"key", "Return"}, "key Return", "RQOpeningView", Shows::Picture},
    {"Down", {"key", "Down"}, "key Down", "RQOpeningView", Shows::Picture},
    {"Up", {"key", "Up"}, "key Up", "RQOpeningView", Shows::Picture},
    {"Tab", {"key", "Tab"}, "key Tab", "RQOpeningView", Shows::Picture},
    {"Shift+Tab", {"key", "shift+Tab"}, "key shift+Tab", "RQOpeningView", Shows::Picture},
    {"Return on the settings", {"key", "Return"}, "key Return", "RQGameSettingView", Shows::Picture},
    {"Escape leaves the settings", {"key", "Escape"}, "key Escape", "RQOpeningView", Shows::Picture},
    {"Down onto the sheet", {"key", "Down"}, "key Down", "RQOpeningView", Shows::Picture},
    {"Down onto Help", {"key", "Down"}, "key Down", "RQOpeningView", Shows::Picture},
    {"Down onto the ranks", {"key", "Down"}, "key Down", "RQOpeningView", Shows::Picture},
    {"Space taps the ranks", {"key", "space"}, "key Space", "RQRankView", Shows::Picture},
    {"Backspace leaves them", {"key", "BackSpace"}, "key Backspace", "RQOpeningView", Shows::Picture},
    {"Up from the books buttons onto the sheet", {"key", "Up"}, "key Up", "RQOpeningView", Shows::Picture},
    {"Up onto the settings", {"key", "Up"}, "key Up", "RQOpeningView", Shows::Picture},
    {"Up onto the start", {"key", "Up"}, "key Up", "RQOpeningView", Shows::Picture},
    {"Keypad Enter taps the start", {"key", "KP_Enter"}, "key Keypad Enter", "RQPlaceChoosingView", Shows::Picture},
    {"Down onto the time-limited mode", {"key", "Down"}, "key Down", "RQPlaceChoosingView", Shows::Picture},
    {"Return on it", {"key", "Return"}, "key Return", "RQTypeChoosingView", Shows::Picture},
    {"Down onto hard", {"key", "Down"}, "key Down", "RQTypeChoosingView", Shows::Picture},
    {"Return begins the shift", {"key", "Return"}, "key Return", "RQGameViewLayer", Shows::Ring},
    // On a French keyboard (the layout set for this step), whose key of 2 gives "é".
    {"2 puts the focus on the second table", {"key", "eacute"}, "key 2", "RQGameViewLayer", Shows::Ring},
    {"Escape pauses the shift", {"key", "Escape"}, "key Escape", "RQGameViewLayer", Shows::Ring},
    {"Down onto home", {"key", "Down"}, "key Down", "RQGameViewLayer", Shows::Ring},
    {"Return on home leaves it", {"key", "Return"}, "key Return", "RQOpeningView", Shows::Picture},
};
constexpr std::size_t kOnTheMusicSwitch = 7;  // the step before which Return is held

TEST_F(WindowKeys, KeysPlayEveryScreenAsTheRunnersKeyLinesDo) {
    takeReference(kKeySteps);
    if (HasFatalFailure()) return;
    const std::string window = openWindow(800, 480, "keys", record_);
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).code, 0);

    const std::string layouts = findProgram("setxkbmap");
    auto press = [&](const Step& step) {
        if (step.input.back() != "eacute") {
            ASSERT_EQ(xdotool(step.input).code, 0);
            return;
        }
        if (layouts.empty()) {  // a keyboard of the US layout, then
            ASSERT_EQ(xdotool({"key", "2"}).code, 0);
            return;
        }
        ASSERT_EQ(runToEnd({layouts, "fr"}).code, 0);
        const std::size_t before = recordedCount("\nkey 2\n");
        ASSERT_EQ(xdotool(step.input).code, 0);
        const bool came = waitForRecordedCount("\nkey 2\n", before + 1);
        ASSERT_EQ(runToEnd({layouts, "us"}).code, 0);
        ASSERT_TRUE(came) << "the French keyboard's 2 did not reach the game as 2\n" << readFile(record_);
    };
    play(window, kKeySteps, 0, kOnTheMusicSwitch, press);
    ASSERT_FALSE(HasFatalFailure());

    // Return held down on the music switch: the X server repeats it, the game taps at most
    // once every 12 frames (five taps a second) however fast the repeats come.
    const std::size_t heldFrom = readFile(record_).size();
    const std::size_t returns = recordedCount("\nkey Return\n");
    ASSERT_EQ(xdotool({"keydown", "Return"}).code, 0);
    const bool repeated = waitForRecordedCount("\nkey Return\n", returns + 3);
    ASSERT_EQ(xdotool({"keyup", "Return"}).code, 0);
    ASSERT_TRUE(repeated) << "a held Return tapped fewer than three times\n" << readFile(record_);
    const std::vector<unsigned long> gaps = framesBetween(readFile(record_), "key Return", heldFrom);
    ASSERT_GE(gaps.size(), 2u);
    for (const unsigned long gap : gaps) EXPECT_GE(gap, 12u) << readFile(record_);

    // On from where the runner's steps go on: the opening view draws the same whatever the music.
    play(window, kKeySteps, kOnTheMusicSwitch, kKeySteps.size(), press);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t returnsAfter = static_cast<std::size_t>(std::count_if(
        kKeySteps.begin() + kOnTheMusicSwitch, kKeySteps.end(), [](const Step& s) { return s.line == std::string("key Return"); }));
    const std::size_t held = recordedCount("\nkey Return\n") - returns - returnsAfter;

    const json dump = closingDump(window);
    ASSERT_TRUE(dump.is_object()) << game_->out();
    EXPECT_EQ(dump.at("scene"), "RQOpeningView");
    EXPECT_EQ(dump.at("prefs").at("hasMusic"), held % 2 == 0) << held << " taps on the music switch";
}

// A press of a button: down, and up again a frame later.
std::vector<std::string> press(const std::string& button) { return {"down " + button, "up " + button}; }

// A controller plugged in once the game runs: the intro, the opening view (the d-pad and the
// stick), the settings left by B, the modes left by Start, a shift begun by the pad, paused by
// Start and taken up again by B; unplugged with the shift on, the keys still play, and plugged
// in again it leaves the shift by its pause menu.
const std::vector<Step> kPadSteps = {
    {"A on the intro only shows the ring", press("a"), "pad a", "HelloWorld", Shows::Recorded},
    {"A taps the intro", press("a"), "pad a", "RQOpeningView", Shows::Picture},
    {"the d-pad down", press("down"), "pad down", "RQOpeningView", Shows::Picture},
    {"the stick up", {"stick 0 1", "stick 0 0"}, "pad up", "RQOpeningView", Shows::Picture},
    {"A on the settings", press("a"), "pad a", "RQGameSettingView", Shows::Picture},
    {"B leaves them", press("b"), "pad b", "RQOpeningView", Shows::Picture},
    {"the stick right, onto the start", {"stick 0.9 0.2", "stick 0 0"}, "pad right", "RQOpeningView", Shows::Picture},
    {"A on it", press("a"), "pad a", "RQPlaceChoosingView", Shows::Picture},
    {"Start is the back key off the floor", press("start"), "pad start", "RQOpeningView", Shows::Picture},
    {"up onto the settings", press("up"), "pad up", "RQOpeningView", Shows::Picture},
    {"up onto the start", press("up"), "pad up", "RQOpeningView", Shows::Picture},
    {"A on it", press("a"), "pad a", "RQPlaceChoosingView", Shows::Picture},
    {"down onto the time-limited mode", press("down"), "pad down", "RQPlaceChoosingView", Shows::Picture},
    {"A on it", press("a"), "pad a", "RQTypeChoosingView", Shows::Picture},
    {"down onto hard", press("down"), "pad down", "RQTypeChoosingView", Shows::Picture},
    {"A begins the shift", press("a"), "pad a", "RQGameViewLayer", Shows::Ring},
    {"Start pauses it", press("start"), "pad start", "RQGameViewLayer", Shows::Ring},
    {"B takes it up again", press("b"), "pad b", "RQGameViewLayer", Shows::Ring},
    {"unplugged, Escape pauses it", {"unplug"}, "key Escape", "RQGameViewLayer", Shows::Ring},
    {"plugged in again, A on home leaves it", {"plug", "down a", "up a"}, "pad a", "RQOpeningView", Shows::Picture},
};

TEST_F(WindowKeys, AControllerPlugsInPlaysAndUnplugsWhileTheGameRuns) {
    takeReference(kPadSteps);
    if (HasFatalFailure()) return;
    const std::string feed = dir_ + "/pad.feed";
    ASSERT_EQ(::mkfifo(feed.c_str(), 0600), 0);
    ::setenv(VirtualPadVariable, feed.c_str(), 1);
    const std::string window = openWindow(800, 480, "pad", record_);
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : std::string());
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).code, 0);
    // The game reads the pipe already: opening it to write does not wait.
    const int pad = ::open(feed.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pad, 0) << std::strerror(errno);
    auto feedLines = [&](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        ASSERT_EQ(::write(pad, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    feedLines({"plug"});
    ASSERT_TRUE(waitForText(*game_, "Pad: Virtual Controller plugged in", 10000ms)) << game_->err();

    play(window, kPadSteps, 0, kPadSteps.size(), [&](const Step& step) {
        feedLines(step.input);
        if (step.input.front() == "unplug") {
            ASSERT_TRUE(waitForText(*game_, "Pad: a game controller was unplugged", 10000ms)) << game_->err();
            ASSERT_EQ(xdotool({"key", "Escape"}).code, 0);
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    feedLines({"unplug"});
    ASSERT_TRUE(waitForCount(*game_, "Pad: a game controller was unplugged", 2)) << game_->err();
    ::close(pad);

    const json dump = closingDump(window);
    ASSERT_TRUE(dump.is_object()) << game_->out();
    EXPECT_EQ(dump.at("scene"), "RQOpeningView");
    std::size_t plugged = 0;
    for (std::size_t at = game_->err().find("Pad: Virtual Controller plugged in"); at != std::string::npos;
         at = game_->err().find("Pad: Virtual Controller plugged in", at + 1))
        ++plugged;
    EXPECT_EQ(plugged, 2u) << game_->err();
}

}  // namespace
