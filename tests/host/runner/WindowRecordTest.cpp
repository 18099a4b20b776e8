// A game played in a real window (under Xvfb, clicked with the X server's own input) with
// --record, then replayed headless, ends in the same state.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "GrillvaneRun.h"

namespace {

using nlohmann::json;

bool installed(const char* program) { return std::filesystem::exists(program); }

std::string lastJsonLine(const std::string& out) {
    std::string found;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (out[start] == '{') found = out.substr(start, end - start);
        start = end + 1;
    }
    return found;
}

TEST(WindowRecord, ClickedWindowRunReplaysHeadlessToTheSameDump) {
    if (!installed("/usr/bin/Xvfb") || !installed("/usr/bin/xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    ChildProcess xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    auto display = xvfb.readLine();
    ASSERT_TRUE(display) << xvfb.err();
    ::setenv("DISPLAY", (":" + *display).c_str(), 1);
    // Xvfb has no GPU: SDL's software renderer, not a GL driver emulated on the CPU.
    ::setenv("SDL_RENDER_DRIVER", "software", 1);

    TempDir dir;
    // A window of another size than the design space: 1200 x 720 shows 800 x 480 at 1.5x.
    ChildProcess game({GrillvaneRun::program(), "--data-dir", dir / "played", "--res-dir", GV_RES_DIR, "--record",
                       dir / "shift.gvs", "--width", "1200", "--height", "720", "--frames", "240"});
    ASSERT_TRUE(game.waitForErr("first frame drawn")) << game.err();
    ChildProcess click({"/usr/bin/xdotool", "search", "--sync", "--name", "Grillvane", "windowfocus", "--sync",
                        "mousemove", "--window", "%1", "600", "360", "click", "1"});
    EXPECT_EQ(click.wait(), 0) << click.err();
    ASSERT_EQ(game.wait(), 0) << game.err();
    ::unsetenv("DISPLAY");
    ::unsetenv("SDL_RENDER_DRIVER");

    const std::string windowLine = lastJsonLine(game.out());
    ASSERT_FALSE(windowLine.empty()) << game.out() << game.err();
    json played = json::parse(windowLine);

    std::ifstream file(dir / "shift.gvs");
    std::string script((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(script.find("\ndown 400 240\n"), std::string::npos) << script;  // the window's centre, in design points
    EXPECT_NE(script.find("\nup 400 240\n"), std::string::npos) << script;

    RunResult replay = GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--data-dir", dir / "replayed",
                                          "--res-dir", GV_RES_DIR, "--script", dir / "shift.gvs"},
                                         "");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    ASSERT_EQ(replay.dumps.size(), 1u);
    json replayed = replay.last();
    // The log differs by the window's own lines (renderer, audio device); all the rest must not.
    played.erase("log");
    replayed.erase("log");
    EXPECT_GE(played["frame"].get<int>(), 240);
    EXPECT_NE(played["scene"], "HelloWorld") << game.err();  // the click left the intro
    EXPECT_EQ(played, replayed);
}

}  // namespace
