// --renderer: which renderer draws the headless runner's screenshots, and what the log says.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "GrillvaneRun.h"

namespace {

using nlohmann::json;

// The demo marker's colour in a screenshot, at a design point.
json pixelAt(const std::string& file, int x, int designY) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return json(IMG_GetError());
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const Uint8*>(shot->pixels) + (479 - designY) * shot->pitch + x * 4;
    json colour = {p[0], p[1], p[2]};
    SDL_FreeSurface(shot);
    return colour;
}

std::vector<std::string> rendererLines(const RunResult& run) {
    std::vector<std::string> lines;
    for (const json& dump : run.dumps)
        for (const json& line : dump["log"])
            if (line.get<std::string>().rfind("Renderer: ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(RendererFlag, EachRendererDrawsTheScreenshotAndTheLogSaysWhichAndWhy) {
    struct Case {
        const char* flag;  // nullptr: not given
        const char* logStart;  // nullptr: nothing said
    };
    const Case cases[] = {
        {nullptr, nullptr},  // the software renderer, said nowhere, as always
        {"software", "Renderer: software (asked for)"},
        {"gl", "Renderer: gles2 on "},
        {"auto", "Renderer: "},  // gles2 on a graphics device, software on llvmpipe
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> extra = {"--demo"};
        if (c.flag) extra.insert(extra.end(), {"--renderer", c.flag});
        const std::string shot = dir / "shot.png";
        RunResult run = GrillvaneRun::script("frames 20\nscreenshot " + shot + "\ndump\n", dir / "data", extra);
        const std::string name = c.flag ? c.flag : "(none)";
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        // The demo's 20-point marker, in its colour on the black clear.
        const json& marker = run.last()["nodes"][2];
        EXPECT_EQ(pixelAt(shot, marker["wx"].get<int>() + 10, marker["wy"].get<int>() + 10), json({220, 60, 40})) << name;
        EXPECT_EQ(pixelAt(shot, 600, 100), json({0, 0, 0})) << name;
        const std::vector<std::string> said = rendererLines(run);
        if (!c.logStart) {
            EXPECT_TRUE(said.empty()) << name << ": " << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u) << name;
            EXPECT_EQ(said[0].rfind(c.logStart, 0), 0u) << said[0];
            EXPECT_EQ(said[0].back(), ')') << "no reason given: " << said[0];
        }
    }
}

TEST(RendererFlag, AnUnknownRendererStopsTheRunBeforeItStarts) {
    TempDir dir;
    RunResult run = GrillvaneRun::script("dump\n", dir / "data", {"--demo", "--renderer", "opengl"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.dumps.empty());
    EXPECT_NE(run.err.find("--renderer is auto, gl or software, not \"opengl\""), std::string::npos) << run.err;
}

}  // namespace
