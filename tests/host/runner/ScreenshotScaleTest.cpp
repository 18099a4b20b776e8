// Screenshots at scale 2 and 3: the same screen as at scale 1, drawn from the finer art with
// text rasterised for the finer pixels, so they hold more detail than the scale-1 picture
// enlarged; and taking them changes nothing of the game.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GrillvaneRun.h"

namespace {

// Colour only, three bytes a pixel, rows from the top.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    int at(int x, int y, int c) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

Shot load(const std::string& path) {
    Shot shot;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return shot;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return shot;
    shot.width = rgba->w;
    shot.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) shot.rgb.insert(shot.rgb.end(), row + x * 4, row + x * 4 + 3);
    }
    SDL_FreeSurface(rgba);
    return shot;
}

// Each k x k block averaged into one pixel.
Shot shrink(const Shot& s, int k) {
    Shot out;
    out.width = s.width / k;
    out.height = s.height / k;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) sum += s.at(x * k + dx, y * k + dy, c);
                out.rgb.push_back(static_cast<std::uint8_t>((sum + k * k / 2) / (k * k)));
            }
    return out;
}

// Each pixel repeated into a k x k block: what a picture drawn once at scale 1 looks like on
// the finer pixels.
Shot enlarge(const Shot& s, int k) {
    Shot out;
    out.width = s.width * k;
    out.height = s.height * k;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) out.rgb.push_back(static_cast<std::uint8_t>(s.at(x / k, y / k, c)));
    return out;
}

double psnr(const Shot& a, const Shot& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = double(a.rgb[i]) - double(b.rgb[i]);
        squares += d * d;
    }
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / (squares / double(a.rgb.size())));
}

// How sharp the picture's edges are: the mean square step between neighbouring pixels. A
// picture merely enlarged has its steps only at block borders, each as soft as at scale 1.
double edgeEnergy(const Shot& s) {
    double sum = 0;
    for (int y = 0; y + 1 < s.height; ++y)
        for (int x = 0; x + 1 < s.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double right = s.at(x + 1, y, c) - s.at(x, y, c), down = s.at(x, y + 1, c) - s.at(x, y, c);
                sum += right * right + down * down;
            }
    return sum / (double(s.width) * s.height);
}

// Detail finer than a scale-1 pixel: how far the pixels of each k x k block stray from the
// block's mean. Nothing in a picture merely enlarged from scale 1.
double fineDetail(const Shot& s, int k) {
    const Shot means = enlarge(shrink(s, k), k);
    double sum = 0;
    for (std::size_t i = 0; i < s.rgb.size(); ++i) {
        const double d = double(s.rgb[i]) - double(means.rgb[i]);
        sum += d * d;
    }
    return sum / double(s.rgb.size());
}

// The screens, each taken at scales 1, 2 and 3 by one script.
struct Screen {
    const char* name;
    const char* reach;  // commands from the previous screen to this one
};
const Screen kScreens[] = {
    {"intro", "wait 0.2"},
    {"opening", "tap 400 240\nwait 1.5"},
    {"difficulty", "tap 690 360\nframes 2\ntap 400 276\nframes 2"},
    {"floor", "tap 400 190\nwait 7"},
};

std::string shotsScript(const TempDir& dir, bool withShots) {
    std::string script = "date 2026-03-10\nseed 3\n";
    for (const Screen& screen : kScreens) {
        script += std::string(screen.reach) + "\n";
        if (!withShots) continue;
        for (int scale : {1, 2, 3})
            script += "screenshot " + (dir / (std::string(screen.name) + "-" + std::to_string(scale) + ".png")) +
                      (scale == 1 ? std::string() : " " + std::to_string(scale)) + "\n";
    }
    return script + "tap 265 162\nwait 4\ndump\n";
}

// A screen at a finer scale against the same screen at scale 1.
struct Finer {
    double psnr = 0;       // shrunk to scale 1, against the scale-1 shot
    double sharpness = 0;  // its edge energy over the scale-1 shot's enlarged
    double detail = 0;     // its detail finer than a scale-1 pixel, over the same
};

std::vector<std::pair<std::string, Finer>> measure(const TempDir& dir) {
    std::vector<std::pair<std::string, Finer>> out;
    for (const Screen& screen : kScreens) {
        const Shot one = load(dir / (std::string(screen.name) + "-1.png"));
        EXPECT_EQ(one.width, 800) << screen.name;
        EXPECT_EQ(one.height, 480) << screen.name;
        for (int scale : {2, 3}) {
            const std::string name = std::string(screen.name) + " at " + std::to_string(scale);
            const Shot fine = load(dir / (std::string(screen.name) + "-" + std::to_string(scale) + ".png"));
            EXPECT_EQ(fine.width, 800 * scale) << name;
            EXPECT_EQ(fine.height, 480 * scale) << name;
            if (fine.width != 800 * scale || fine.height != 480 * scale || one.width != 800 || one.height != 480) continue;
            const double enlarged = edgeEnergy(enlarge(one, scale));
            out.push_back({name, {psnr(shrink(fine, scale), one), edgeEnergy(fine) / enlarged,
                                  fineDetail(fine, scale) / enlarged}});
        }
    }
    return out;
}

// Measured on this game's screens: drawn from their own art, the finer shots are at least as
// sharp as the scale-1 shot enlarged (1.0 to 1.2) and hold detail of 5 to 18 % of its edge
// energy; the scale-1 art stretched smoothly keeps a third to two thirds of the sharpness.
constexpr double kSameScreen = 20;  // dB: text rasterised at another size lands a hair apart
constexpr double kSharp = 0.85;
constexpr double kDetail = 0.03;

class ScreenshotScale : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenshotScale, FinerScalesShowTheSameScreenWithMoreDetail) {
    TempDir dir;
    const RunResult run = GrillvaneRun::script(shotsScript(dir, true), dir / "data", {"--renderer", GetParam()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& [name, finer] : measure(dir)) {
        EXPECT_GE(finer.psnr, kSameScreen) << name << ": not the scale-1 screen";
        EXPECT_GE(finer.sharpness, kSharp) << name << ": softer than the scale-1 picture enlarged";
        EXPECT_GE(finer.detail, kDetail) << name << ": no finer detail than the scale-1 picture enlarged";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScreenshotScale, ::testing::Values("software", "gl"),
                         [](const auto& info) { return std::string(info.param); });

// A resource folder with no art of the finer scales (one of an older build): the finer shots
// stretch the scale-1 pictures smoothly, the same screen, but as soft as the measure says.
TEST(ScreenshotScale, WithoutTheFinerArtTheScaleOnePicturesAreStretched) {
    TempDir dir;
    const std::string res = dir / "res";
    std::filesystem::create_directory(res);
    for (const auto& entry : std::filesystem::directory_iterator(GV_RES_DIR))
        if (entry.is_regular_file()) std::filesystem::create_symlink(entry.path(), res + "/" + entry.path().filename().string());
    const RunResult run = GrillvaneRun::script(shotsScript(dir, true), dir / "data", {"--res-dir", res});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& [name, finer] : measure(dir)) {
        EXPECT_GE(finer.psnr, kSameScreen) << name;
        EXPECT_LT(finer.sharpness, kSharp) << name;
    }
}

// Screenshots at any scale between the steps of a shift leave the shift as it was: its last
// dump (nodes, sizes, game members, books, log) is the dump of the same shift without them.
TEST(ScreenshotScale, TakingThemChangesNothingOfTheShift) {
    TempDir shots, plain;
    const RunResult with = GrillvaneRun::script(shotsScript(shots, true), shots / "data");
    const RunResult without = GrillvaneRun::script(shotsScript(plain, false), plain / "data");
    ASSERT_EQ(with.exitCode, 0) << with.err;
    ASSERT_EQ(without.exitCode, 0) << without.err;
    ASSERT_EQ(with.dumps.size(), 1u);
    ASSERT_EQ(without.dumps.size(), 1u);
    EXPECT_EQ(with.last().dump(), without.last().dump());
    EXPECT_EQ(with.last()["scene"], "RQGameViewLayer");
}

}  // namespace
