// Cost of one frame of a busy headless scene (300 moving sprites: actions stepped, then drawn
// on the offscreen software renderer), against the bare floor of the same drawing: a plain
// loop of SDL_RenderCopy calls on the same sprites. Prints the ratio at the end.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/DesktopMedia.h"
#include "gv/Engine.h"

namespace {

constexpr int kSprites = 300;
constexpr int kSpritePixels = 64;
const char* const kPicture = "bench_puck.png";

// A round 64 x 64 picture with a soft edge, as the game's dishes are: blending on.
std::string writePicture() {
    // The process id in the name keeps two runs at the same time out of each other's directory;
    // main deletes it at the end.
    const std::string dir = std::filesystem::temp_directory_path() / ("gv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSpritePixels, kSpritePixels, 32, SDL_PIXELFORMAT_ARGB8888);
    const float r = kSpritePixels / 2.0f;
    for (int y = 0; y < kSpritePixels; ++y)
        for (int x = 0; x < kSpritePixels; ++x) {
            // Distance is taken from the pixel's centre, hence the half, and scaled so that 1 is
            // the rim. Pixel (0, 0) gives about 1.39, so the corners come out clear.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Opaque up to 0.9 of the radius, then falling in a straight line to clear at the rim:
            // d = 0.95 gives about 127.
            const Uint32 alpha = d >= 1 ? 0 : d > 0.9f ? static_cast<Uint32>((1 - d) * 10 * 255) : 255;
            // Rows are found by pitch, which counts bytes and may be more than width times 4. Red
            // ends at 40 + 63 * 3 = 229 and green at 200 - 63 * 2 = 74, so neither spills into the
            // next channel.
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                (alpha << 24) | (Uint32(40 + x * 3) << 16) | (Uint32(200 - y * 2) << 8) | 90;
        }
    IMG_SavePNG(s, (dir + "/" + kPicture).c_str());
    SDL_FreeSurface(s);
    return dir;
}

// Spreads the sprites without random numbers, so every run draws the same scene. x stays in
// 40..759 and y in 40..439: i = 20 gives (380, 260).
gv::Vec2 startOf(int i) {
    return {40.0f + static_cast<float>((i * 53) % 720), 40.0f + static_cast<float>((i * 31) % 400)};
}

// The scene: 300 sprites, each moving back and forth for ever.
void buildScene() {
    gv::Director::instance().setDesignResolution({800, 480});
    gv::Scene* scene = gv::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        gv::Sprite* s = gv::Sprite::create(kPicture);
        s->setPosition(startOf(i));
        // From -12 to 12 across and -8 to 8 up. The second MoveBy takes the same step back, so
        // sprites don't drift away however long a run lasts.
        const gv::Vec2 step{static_cast<float>(i % 7) * 4 - 12, static_cast<float>(i % 5) * 4 - 8};
        s->runAction(gv::RepeatForever::create(gv::Sequence::create(gv::MoveBy::create(0.5f + (i % 4) * 0.25f, step),
                                                                    gv::MoveBy::create(0.5f + (i % 4) * 0.25f, step * -1))));
        scene->addChild(s);
    }
    gv::Director::instance().replaceScene(scene);  // the scene before goes with this tick
    gv::Director::instance().tick();
}

// The library may call this several times with growing iteration counts, so the scene is built
// anew each time, outside the timed loop.
void BM_SceneFrame(benchmark::State& state) {
    buildScene();
    gv::OffscreenRenderer target;
    gv::Director& director = gv::Director::instance();
    for (auto _ : state) {
        director.tick();
        director.drawScene(target);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainRenderCopy(benchmark::State& state) {
    buildScene();
    gv::OffscreenRenderer target;
    // The same cached picture the sprites use, as a texture of this target's own renderer; SDL
    // textures can't be shared between renderers.
    SDL_Texture* texture = target.sdlTexture(gv::TextureCache::instance().addImage(kPicture));
    // Without blending the clear corners and soft edge would be copied as they are, which is
    // cheaper work than the scene's.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> rects;
    for (gv::Node* n : gv::Director::instance().getRunningScene()->getChildren()) {
        const gv::Vec2 p = n->getPosition();
        // The position is the sprite's centre with y upwards, while SDL wants the top left corner
        // with y downwards; 480 is the design height set in buildScene. A centre at (40, 40) gives
        // left 8, top 408.
        rects.push_back({static_cast<int>(p.x) - kSpritePixels / 2, 480 - static_cast<int>(p.y) - kSpritePixels / 2,
                         kSpritePixels, kSpritePixels});
    }
    SDL_Renderer* r = target.sdlRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const SDL_Rect& dst : rects) SDL_RenderCopy(r, texture, nullptr, &dst);
        // SDL may queue the copies; flushing inside the loop puts their drawing into the measured
        // time.
        SDL_RenderFlush(r);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainRenderCopy)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Rows for means and other aggregates are skipped, as are failed runs. With repetitions,
        // the last one stays in the map.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nsPerFrame_[run.run_name.function_name] = run.GetAdjustedRealTime() * 1000.0;  // us -> ns
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        auto scene = nsPerFrame_.find("BM_SceneFrame"), plain = nsPerFrame_.find("BM_PlainRenderCopy");
        // A command line filter can leave one of the two out; then there is no ratio to print.
        if (scene == nsPerFrame_.end() || plain == nsPerFrame_.end() || plain->second <= 0) return;
        std::printf("scene frame %.0f ns, plain SDL_RenderCopy loop %.0f ns, ratio %.2f\n", scene->second,
                    plain->second, scene->second / plain->second);
    }

private:
    std::map<std::string, double> nsPerFrame_;
};

}  // namespace

int main(int argc, char** argv) {
    // Written before the engine starts, because both benchmarks load it by name from the resource
    // directory.
    const std::string dir = writePicture();
    {
        // The inner block ends the engine before the directory with its picture is removed.
        gv::EngineContext engine;  // one run for every benchmark
        gv::Log::instance().setEcho(false);
        gv::Files::instance().setResourceDir(dir);
        gv::DesktopMedia::install();
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatio();
    }
    std::error_code ec;
    // With an error code passed in, a failed removal doesn't throw and the run still ends with 0.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
