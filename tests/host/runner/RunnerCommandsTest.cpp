// The headless runner's commands, driven through the real program on the demo scene, whose
// every reaction is known (a log line per touch and back key, an effect and a stored count
// per tap, host code 1 when entered).
#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "GrillvaneRun.h"

namespace {

using nlohmann::json;

RunResult demo(const std::string& script, const TempDir& dir) {
    return GrillvaneRun::script(script, dir / "data", {"--demo"});
}

const json& demoLayer(const json& dump) { return dump.at("game").at("DemoLayer").at(0); }

std::vector<std::string> strings(const json& array) { return array.get<std::vector<std::string>>(); }

TEST(RunnerCommands, FramesAndWaitAdvanceTheGameInWholeFrames) {
    TempDir dir;
    RunResult run = demo("dump\nframes 30\ndump\nwait 1.5\ndump\nwait 0.01\ndump\nwait 0.009\ndump\nwait 0.5\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 6u);
    // Launch runs the first frame, which puts the first scene on.
    EXPECT_EQ(run.dumps[0]["frame"], 1);
    EXPECT_DOUBLE_EQ(run.dumps[0]["t"].get<double>(), 1.0 / 60.0);
    std::vector<int> steps;
    for (std::size_t i = 1; i < run.dumps.size(); ++i)
        steps.push_back(run.dumps[i]["frame"].get<int>() - run.dumps[i - 1]["frame"].get<int>());
    EXPECT_EQ(steps, (std::vector<int>{30, 90, 1, 1, 30}));  // 0.6 and 0.54 of a frame round up
    EXPECT_DOUBLE_EQ(run.dumps[2]["t"].get<double>(), 121.0 / 60.0);
    EXPECT_EQ(demoLayer(run.dumps[5])["seconds"], 2);  // its 1 s schedule in 2.5 s
}

TEST(RunnerCommands, TouchCommandsReachTheGameAtTheirDesignPoints) {
    TempDir dir;
    RunResult run = demo("tap 100 200\ndump\ndown 10 20\nmove 30.5 40\nup 50 60\ndump\n"
                         "swipe 0 0 600 300\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);

    // The demo's sound is no resource of the game: said once, at its first play, never again.
    EXPECT_EQ(strings(run.dumps[0]["log"]),
              (std::vector<std::string>{"demo: touch down 100.0 200.0", "demo: touch up 100.0 200.0",
                                        "Sound not found: demoTap.mp3 (the game plays on without it)"}));
    EXPECT_EQ(run.dumps[0]["frame"], 1);  // a tap takes no time
    EXPECT_EQ(demoLayer(run.dumps[0])["taps"], 1);
    EXPECT_EQ(strings(run.dumps[0]["audio"]), std::vector<std::string>{"effect demoTap.mp3 #1"});
    EXPECT_EQ(run.dumps[0]["prefs"]["demoTaps"], 1);

    EXPECT_EQ(strings(run.dumps[1]["log"]),
              (std::vector<std::string>{"demo: touch down 10.0 20.0", "demo: touch move 30.5 40.0",
                                        "demo: touch up 50.0 60.0"}));

    // A swipe: down at the start, moves one frame apart, up at the end.
    auto swipe = strings(run.dumps[2]["log"]);
    ASSERT_GE(swipe.size(), 4u);
    EXPECT_EQ(swipe.front(), "demo: touch down 0.0 0.0");
    EXPECT_EQ(swipe[swipe.size() - 2], "demo: touch move 600.0 300.0");
    EXPECT_EQ(swipe.back(), "demo: touch up 600.0 300.0");
    const int swipeFrames = run.dumps[2]["frame"].get<int>() - run.dumps[1]["frame"].get<int>();
    EXPECT_GT(swipeFrames, 1);
    EXPECT_EQ(std::count_if(swipe.begin(), swipe.end(), [](auto& l) { return l.find("move") != std::string::npos; }),
              swipeFrames);
}

TEST(RunnerCommands, BackAndLifecycleReachTheGame) {
    TempDir dir;
    RunResult run = demo("back\ndump\nbackground\nframes 120\ndump\nforeground\nframes 60\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(demoLayer(run.dumps[0])["backs"], 1);
    EXPECT_EQ(strings(run.dumps[0]["log"]), std::vector<std::string>{"demo: back"});

    // In the background the frame loop stands still: no game time passes.
    EXPECT_EQ(run.dumps[1]["frame"], 1);
    EXPECT_EQ(demoLayer(run.dumps[1])["seconds"], 0);
    EXPECT_EQ(strings(run.dumps[1]["audio"]), (std::vector<std::string>{"music pause", "effects pause all"}));
    EXPECT_EQ(run.dumps[2]["frame"], 61);
    EXPECT_EQ(strings(run.dumps[2]["audio"]), (std::vector<std::string>{"music resume", "effects resume all"}));
}

TEST(RunnerCommands, DumpShowsTheTreeAndReportsEachEventOnce) {
    TempDir dir;
    RunResult run = demo("# a comment line\n\n   dump   # and a trailing one\nframes 30\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    const json& first = run.dumps[0];
    for (const char* key : {"t", "frame", "scene", "nodes", "game", "prefs", "db", "audio", "host", "log"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["scene"], "DemoLayer");
    EXPECT_EQ(first["db"], json::object());  // no User.db in the demo's folder

    const json& nodes = first["nodes"];
    ASSERT_EQ(nodes.size(), 3u);  // scene, layer, marker
    EXPECT_EQ(nodes[0]["class"], "Scene");
    EXPECT_TRUE(nodes[0]["parent"].is_null());
    EXPECT_EQ(nodes[1]["class"], "DemoLayer");
    EXPECT_EQ(nodes[1]["parent"], 0);
    const json& marker = nodes[2];
    for (const char* key : {"id", "parent", "class", "tag", "z", "x", "y", "wx", "wy", "w", "h", "sx", "sy",
                            "visible", "opacity", "color", "image", "text", "percent", "actions", "paused"})
        EXPECT_TRUE(marker.contains(key)) << key;
    EXPECT_EQ(marker["parent"], 1);
    EXPECT_EQ(marker["tag"], 7);
    EXPECT_EQ(marker["z"], 1);
    EXPECT_EQ(marker["w"], 20);
    EXPECT_EQ(marker["color"], json({220, 60, 40}));
    EXPECT_EQ(marker["actions"], json({"RepeatForever"}));
    EXPECT_TRUE(marker["image"].is_null());
    EXPECT_EQ(demoLayer(first)["_node"], 1);

    // Half a second into the marker's 100-point move, seen in parent and world space.
    const json& moved = run.dumps[1]["nodes"][2];
    EXPECT_GT(moved["x"].get<double>(), 140);
    EXPECT_LT(moved["x"].get<double>(), 160);
    EXPECT_EQ(moved["wx"], moved["x"]);
    EXPECT_EQ(moved["wy"], 240);

    // Audio, host and log report what is new since the previous dump.
    EXPECT_EQ(first["host"], json({1}));
    EXPECT_EQ(run.dumps[1]["host"], json::array());
    EXPECT_EQ(run.dumps[1]["log"], json::array());
}

TEST(RunnerCommands, ScreenshotShowsTheCurrentFrame) {
    TempDir dir;
    RunResult run = demo("frames 20\nscreenshot " + (dir / "shot.png") + "\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json& marker = run.last()["nodes"][2];
    SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 480);
    auto pixel = [&](double x, double designY) {
        const int row = 480 - 1 - static_cast<int>(designY);
        const auto* p = static_cast<const Uint8*>(shot->pixels) + row * shot->pitch + static_cast<int>(x) * 4;
        return json({p[0], p[1], p[2]});
    };
    // The 20-point marker where the dump says it is, drawn in its colour on the black clear.
    EXPECT_EQ(pixel(marker["wx"].get<double>() + 10, marker["wy"].get<double>() + 10), json({220, 60, 40}));
    EXPECT_EQ(pixel(600, 100), json({0, 0, 0}));
    SDL_FreeSurface(shot);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // data/ + shot.png
}

TEST(RunnerCommands, SeedDecidesTheDrawsWhateverTheDate) {
    auto draw = [](const std::string& head) {
        TempDir dir;
        RunResult run = demo(head + "tap 1 1\ndump\n", dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.dumps.empty() ? -1 : demoLayer(run.last())["lastDraw"].get<int>();
    };
    // A seed given before launch replaces the launch's clock seed.
    const int seeded = draw("date 2026-03-10\nseed 42\n");
    EXPECT_EQ(draw("date 2031-07-01 08:00:00\nseed 42\n"), seeded);
    EXPECT_EQ(draw("launch\nseed 42\n"), seeded);  // and one after launch applies at once
    // Without a seed the clock decides: the same date draws the same.
    EXPECT_EQ(draw("date 2026-03-10\n"), draw("date 2026-03-10\n"));
}

TEST(RunnerCommands, QuitEndsTheRunAndPreferencesAreKept) {
    TempDir dir;
    RunResult run = demo("tap 5 5\nquit\ndump\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.dumps.empty());
    std::ifstream prefs(dir / "data/preferences.json");
    EXPECT_EQ(json::parse(prefs)["demoTaps"], 1);
}

TEST(RunnerCommands, HelpAndFlags) {
    TempDir dir;
    // Asked what it is, the program answers on stdout and exits 0, whatever else it is told.
    struct Ask { std::vector<std::string> args; std::string says; bool whole; };
    const std::string version = std::string("grillvane ") + GV_PROJECT_VERSION + "\n";
    const std::vector<Ask> asks = {
        {{"--help"}, "usage: grillvane", false},
        {{"-h"}, "grillvane --help | --version", false},
        {{"--version"}, version, true},
        {{"--headless", "--version"}, version, true},  // no --data-dir needed to say it
        {{"--version", "--width", "1200"}, version, true},
    };
    for (const Ask& a : asks) {
        std::vector<std::string> args = {GrillvaneRun::program()};
        args.insert(args.end(), a.args.begin(), a.args.end());
        ChildProcess child(args);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(), 0) << a.args[0] << ": " << child.err();
        if (a.whole) EXPECT_EQ(child.out(), a.says);
        else EXPECT_NE(child.out().find(a.says), std::string::npos) << child.out();
        EXPECT_EQ(child.err(), "");
    }

    struct Case { std::vector<std::string> args; const char* says; };
    const std::vector<Case> bad = {
        {{"--version=2"}, "--version takes no value"},
        {{"--headless"}, "--data-dir"},
        {{"--headless", "--data-dir"}, "needs a value"},
        {{"--bogus"}, "unknown flag"},
        {{"--headless", "--data-dir", dir / "d", "--record", dir / "r.gvs"}, "--record"},
        {{"--headless", "--data-dir", dir / "d", "--res-dir", dir / "nowhere"}, "no resource folder"},
        {{"--headless", "--data-dir", dir / "d", "--res-dir", GV_RES_DIR, "--script", dir / "missing.gvs"},
         "missing.gvs"},
        {{"--headless", "--data-dir", dir / "d", "--res-dir", GV_RES_DIR, "--script", dir.path()}, "is a folder"},
        {{"--headless", "--data-dir", dir / "d", "--autoplay", "soon"}, "--autoplay needs seconds"},
        {{"--headless", "--data-dir", dir / "d", "--autoplay", "60", "--autoplay-type", "3"}, "--autoplay-type needs 0..2"},
        {{"--headless", "--data-dir", dir / "d", "--monkey", "-5"}, "--monkey needs a whole number"},
        {{"--headless", "--data-dir", dir / "d", "--seed", "4"}, "--seed belongs to --monkey"},
    };
    for (const Case& c : bad) {
        std::vector<std::string> args = {GrillvaneRun::program()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = GrillvaneRun::run(args, "");
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.dumps.empty());
    }
}

}  // namespace
