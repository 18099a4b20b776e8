// Frame cost of the busiest floor: a hard, time-limited shift with four customers seated,
// steaks on both grill places, a sausage batch cooking, fries frying in both pans with their
// smoke on show, and cups filling at all four drink machines. One frame is a Director tick and
// a draw into the offscreen software renderer at 800 x 480, and again at 1600 x 960 from the
// art of scale 2 (a window of twice the design size).
//
// Against it, the bare floor of the same drawing: each frame's draw calls are recorded on
// their way to the real renderer and then replayed as a plain loop of SDL_RenderCopy(Ex)
// calls (plus the few SDL_RenderGeometry calls of progress bars and skewed sprites) on the same
// SDL software renderer, with the same textures, rectangles, angles and blending.
//
// The floor is set up by taps at the stations' own layout points, as a player would, on a
// floor some levels up (see BusiestFloor::start). Each window of measured frames starts from a
// freshly set-up shift, so every station is still busy.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "BusiestFloor.h"
#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/media/DesktopMedia.h"
#include "data/Ledger.h"
#include "floor/RQCustomer.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Engine.h"
#include "gv/TapTargets.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kFrames = 3600;           // measured frames in all
constexpr int kFramesPerWindow = 300;   // 5 s: the milk tops up early on, all else still cooks

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// --- the recorded frame ---------------------------------------------------------------------

// One SDL call of a frame, with the texture state it was drawn with.
struct DrawCall {
    enum Kind { kCopy, kCopyEx, kGeometry, kFill } kind = kCopy;
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect destination{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    std::vector<SDL_Vertex> vertices;
    bool quad = false;  // four vertices drawn as two triangles
};

// Forwards every call to the real renderer and notes what SDL was asked to draw, in target
// pixels, so the same frame can be drawn again without the engine.
class RecordingRenderer : public gv::Renderer {
public:
    explicit RecordingRenderer(gv::SdlRenderer& real) : real_(real) {}

    std::vector<DrawCall>& calls() { return calls_; }

    const char* name() const override { return "recording"; }
    gv::Size targetSize() const override { return real_.targetSize(); }
    void clear(gv::Color3B color) override {
        calls_.clear();
        real_.clear(color);
        const gv::Size target = real_.targetSize(), design = gv::Director::instance().getWinSize();
        const float sx = design.width > 0 ? target.width / design.width : 1;
        const float sy = design.height > 0 ? target.height / design.height : 1;
        toTarget_ = {sx, 0, 0, -sy, 0, target.height};
    }
    void drawTexture(gv::Texture* texture, const gv::Rect& source, gv::Size quad, const gv::Affine& world,
                     gv::Color3B color, unsigned char opacity, bool flipX, bool flipY) override {
        real_.drawTexture(texture, source, quad, world, color, opacity, flipX, flipY);
        if (opacity == 0 || quad.width <= 0 || quad.height <= 0 || source.size.width <= 0 ||
            source.size.height <= 0)
            return;
        DrawCall call;
        if (!withTextureState(texture, call)) return;
        const gv::Affine m = world.concat(toTarget_);
        float ux = m.a, uy = m.b;
        const float vx = m.c, vy = m.d;
        const float lenU = std::hypot(ux, uy), lenV = std::hypot(vx, vy);
        if (lenU <= 0 || lenV <= 0) return;
        if (std::fabs(ux * vx + uy * vy) > 1e-3f * lenU * lenV) {
            // Skewed (the trash lid's flip): two textured triangles.
            const float tw = texture->size().width, th = texture->size().height;
            float u0 = source.minX() / tw, u1 = source.maxX() / tw, v0 = source.minY() / th, v1 = source.maxY() / th;
            if (flipX) std::swap(u0, u1);
            if (flipY) std::swap(v0, v1);
            const gv::Vec2 corners[4] = {{0, 0}, {quad.width, 0}, {quad.width, quad.height}, {0, quad.height}};
            const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            for (int i = 0; i < 4; ++i) {
                const gv::Vec2 p = m.apply(corners[i]);
                call.vertices.push_back({{p.x, p.y}, {255, 255, 255, 255}, uv[i]});
            }
            call.kind = DrawCall::kGeometry;
            call.quad = true;
            calls_.push_back(std::move(call));
            return;
        }
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (ux * vy - uy * vx > 0) {  // mirrored
            ux = -ux;
            uy = -uy;
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        const gv::Image* image = texture->image();
        const float sx = image ? static_cast<float>(image->width) / texture->size().width : 1;
        const float sy = image ? static_cast<float>(image->height) / texture->size().height : 1;
        call.source = {static_cast<int>(std::lround(source.minX() * sx)), static_cast<int>(std::lround(source.minY() * sy)),
                       static_cast<int>(std::lround(source.size.width * sx)),
                       static_cast<int>(std::lround(source.size.height * sy))};
        const gv::Vec2 centre = m.apply({quad.width / 2, quad.height / 2});
        const float w = lenU * quad.width, h = lenV * quad.height;
        call.destination = {centre.x - w / 2, centre.y - h / 2, w, h};
        const bool upright = std::fabs(uy) <= 1e-4f * lenU && ux > 0;
        call.flip = static_cast<SDL_RendererFlip>(flip);
        call.kind = upright && flip == SDL_FLIP_NONE ? DrawCall::kCopy : DrawCall::kCopyEx;
        call.angle = upright ? 0.0 : std::atan2(uy, ux) * 57.29577951308232;
        calls_.push_back(std::move(call));
    }
    void drawTriangles(gv::Texture* texture, const std::vector<Vertex>& vertices, gv::Color3B color,
                       unsigned char opacity) override {
        real_.drawTriangles(texture, vertices, color, opacity);
        if (opacity == 0 || vertices.size() < 3) return;
        DrawCall call;
        if (!withTextureState(texture, call)) return;
        const float tw = texture->size().width, th = texture->size().height;
        for (std::size_t i = 0; i < vertices.size() / 3 * 3; ++i) {
            const gv::Vec2 p = toTarget_.apply(vertices[i].pos);
            call.vertices.push_back({{p.x, p.y}, {color.r, color.g, color.b, opacity},
                                     {vertices[i].uv.x / tw, vertices[i].uv.y / th}});
        }
        call.kind = DrawCall::kGeometry;
        calls_.push_back(std::move(call));
    }
    void fillRect(const gv::Rect& rect, const gv::Affine& world, gv::Color3B color, unsigned char opacity) override {
        real_.fillRect(rect, world, color, opacity);
        if (opacity == 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
        const gv::Affine m = world.concat(toTarget_);
        DrawCall call;
        call.r = color.r, call.g = color.g, call.b = color.b, call.a = opacity;
        call.blend = opacity < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        const gv::Vec2 corners[4] = {rect.origin, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()},
                                     {rect.minX(), rect.maxY()}};
        if (m.b == 0 && m.c == 0) {
            const gv::Vec2 p0 = m.apply(corners[0]), p1 = m.apply(corners[2]);
            call.destination = {std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x),
                                std::fabs(p1.y - p0.y)};
            call.kind = DrawCall::kFill;
        } else {
            for (const gv::Vec2& c : corners) {
                const gv::Vec2 p = m.apply(c);
                call.vertices.push_back({{p.x, p.y}, {color.r, color.g, color.b, opacity}, {0, 0}});
            }
            call.kind = DrawCall::kGeometry;
            call.quad = true;
        }
        calls_.push_back(std::move(call));
    }
    void present() override { real_.present(); }

private:
    // The real renderer has just set the texture up for this call: keep what it set.
    bool withTextureState(gv::Texture* texture, DrawCall& call) {
        call.texture = real_.sdlTexture(texture);
        if (!call.texture) return false;
        SDL_GetTextureColorMod(call.texture, &call.r, &call.g, &call.b);
        SDL_GetTextureAlphaMod(call.texture, &call.a);
        SDL_GetTextureBlendMode(call.texture, &call.blend);
        return true;
    }

    gv::SdlRenderer& real_;
    gv::Affine toTarget_;
    std::vector<DrawCall> calls_;
};

// The recorded frame drawn by hand: what any program drawing these sprites with SDL must do.
void drawPlain(SDL_Renderer* r, const std::vector<DrawCall>& calls) {
    static const int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::kFill) {
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &c.destination);
            continue;
        }
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
        } else {
            SDL_SetRenderDrawBlendMode(r, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        switch (c.kind) {
            case DrawCall::kCopy: SDL_RenderCopyF(r, c.texture, &c.source, &c.destination); break;
            case DrawCall::kCopyEx:
                SDL_RenderCopyExF(r, c.texture, &c.source, &c.destination, c.angle, nullptr, c.flip);
                break;
            default:
                SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.quad ? kQuadIndices : nullptr, c.quad ? 6 : 0);
                break;
        }
    }
    SDL_RenderPresent(r);
}

// --- the busiest floor ------------------------------------------------------------------------

// A run of the engine with the store's books on a temporary data folder, opened as launch
// opens them.
class Store {
public:
    Store() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gv-bench-floor-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("gv-bench-floor: no temporary folder");
            std::exit(1);
        }
        dir_ = tmpl;
        gv::DesktopMedia::install();
        gv::Files::instance().setResourceDir(GV_RES_DIR);
        gv::Files::instance().setWritableDir(dir_);
        gv::PreferenceStore::instance().load();
        gv::Log::instance().setEcho(false);
        std::tm noon{};
        noon.tm_year = 2026 - 1900, noon.tm_mon = 2, noon.tm_mday = 10, noon.tm_hour = 12, noon.tm_isdst = -1;
        gv::Clock::instance().setNow(std::mktime(&noon));
        ledger_.open();
        gv::PreferenceStore::instance().flush();
    }
    ~Store() {
        ledger_.closeStore();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

private:
    gv::EngineContext engine_;  // the benchmark's run: it ends with the store
    std::string dir_;
    Ledger ledger_;
};

// --- the benchmark ----------------------------------------------------------------------------

struct Figures {
    double frameMedian = 0, frameP99 = 0, plainMedian = 0, plainP99 = 0, drawMedian = 0;
    double callsMedian = 0;
    int windows = 0;
    long differingPixels = 0;  // plain loop against the engine, first frame of every shift
    bool ok = false;
};
Figures gFigures, gFiguresTwice;  // at scale 1 and 2
// The same frames by the GLES2 renderer through EGL (llvmpipe where there is no GPU).
struct GlFigures {
    double frameMedian = 0, frameP99 = 0, callsMedian = 0;
    std::string driver;
    bool ok = false;
};
GlFigures gGlFigures;
std::string gPicturePath;  // --floor-png: where the first busy frame is written

std::vector<Uint32> pixelsOf(const SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

void BM_BusiestFloorFrame(benchmark::State& state) {
    Store store;
    const int scale = static_cast<int>(state.range(0));
    const gv::Size output{static_cast<float>(kWidth * scale), static_cast<float>(kHeight * scale)};
    gv::OffscreenRenderer target(kWidth * scale, kHeight * scale);
    if (!target.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    RecordingRenderer recorder(target);
    gvtest::BusiestFloor floor;
    gv::Director& director = gv::Director::instance();
    std::vector<double> frameMs, drawMs, plainMs, calls;
    frameMs.reserve(kFrames), drawMs.reserve(kFrames), plainMs.reserve(kFrames), calls.reserve(kFrames);
    int left = 0, windows = 0;
    long differing = 0;

    for (auto _ : state) {
        if (left == 0 || floor.shiftOver()) {
            std::string why;
            if (!floor.start(why)) {
                state.SkipWithError(("the busiest floor could not be set up: " + why).c_str());
                break;
            }
            gv::Director::instance().setOutputSize(output);
            gv::Director::instance().drawScene(target);  // first uploads of this shift's labels
            left = kFramesPerWindow;
            ++windows;
        }
        --left;

        const Clock::time_point t0 = Clock::now();
        director.tick();
        const Clock::time_point t1 = Clock::now();
        director.drawScene(target);
        target.present();
        const Clock::time_point t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());

        const bool firstOfShift = left == kFramesPerWindow - 1;
        std::vector<Uint32> engineFrame;
        if (firstOfShift) {
            engineFrame = pixelsOf(target.surface());
            if (windows == 1 && !gPicturePath.empty()) target.savePng(gPicturePath);
        }
        director.drawScene(recorder);
        const Clock::time_point t3 = Clock::now();
        drawPlain(target.sdlRenderer(), recorder.calls());
        const Clock::time_point t4 = Clock::now();
        if (firstOfShift) {
            const std::vector<Uint32> plainFrame = pixelsOf(target.surface());
            for (std::size_t i = 0; i < plainFrame.size(); ++i) differing += plainFrame[i] != engineFrame[i];
        }

        frameMs.push_back(msBetween(t0, t2));
        drawMs.push_back(msBetween(t1, t2));
        plainMs.push_back(msBetween(t3, t4));
        calls.push_back(static_cast<double>(recorder.calls().size()));
        gv::Audio::instance().takeJournal();
    }
    if (frameMs.empty()) return;

    Figures& figures = scale == 1 ? gFigures : gFiguresTwice;
    figures = {percentile(frameMs, 50), percentile(frameMs, 99), percentile(plainMs, 50),
               percentile(plainMs, 99), percentile(drawMs, 50), percentile(calls, 50), windows, differing, true};
    state.counters["median_ms"] = figures.frameMedian;
    state.counters["p99_ms"] = figures.frameP99;
    state.counters["plain_median_ms"] = figures.plainMedian;
    state.counters["plain_p99_ms"] = figures.plainP99;
    state.counters["ratio"] = figures.plainMedian > 0 ? figures.frameMedian / figures.plainMedian : 0;
    state.counters["calls"] = figures.callsMedian;
}
BENCHMARK(BM_BusiestFloorFrame)->Arg(1)->Arg(2)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame is a tick, the draw and the wait for the GPU to finish it (glFinish), so the figure
// is what the frame costs, not what was queued.
void BM_BusiestFloorFrameGles2(benchmark::State& state) {
    Store store;
    std::string why;
    std::unique_ptr<gv::EglOffscreen> gl = gv::EglOffscreen::open(kWidth, kHeight, why);
    if (!gl) {
        state.SkipWithError(("no GL ES 2 context through EGL: " + why).c_str());
        return;
    }
    gvtest::BusiestFloor floor;
    gv::Director& director = gv::Director::instance();
    std::vector<double> frameMs, calls;
    frameMs.reserve(kFrames), calls.reserve(kFrames);
    int left = 0;
    for (auto _ : state) {
        if (left == 0 || floor.shiftOver()) {
            if (!floor.start(why)) {
                state.SkipWithError(("the busiest floor could not be set up: " + why).c_str());
                break;
            }
            director.drawScene(gl->renderer());  // first uploads of this shift's labels
            gl->finish();
            left = kFramesPerWindow;
        }
        --left;
        const Clock::time_point t0 = Clock::now();
        director.tick();
        director.drawScene(gl->renderer());
        gl->finish();
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        frameMs.push_back(msBetween(t0, t1));
        calls.push_back(gl->renderer().drawCallsLastFrame());
        gv::Audio::instance().takeJournal();
    }
    if (frameMs.empty()) return;
    gGlFigures = {percentile(frameMs, 50), percentile(frameMs, 99), percentile(calls, 50), gl->glRenderer(), true};
    state.counters["median_ms"] = gGlFigures.frameMedian;
    state.counters["p99_ms"] = gGlFigures.frameP99;
    state.counters["gl_calls"] = gGlFigures.callsMedian;
}
BENCHMARK(BM_BusiestFloorFrameGles2)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// --- keys and a forgiving touch on the busiest floor ---------------------------------------------

// A key that walks the focus: the floor's targets gathered, the walk, the ring's box kept.
void BM_FocusWalkAKey(benchmark::State& state) {
    Store store;
    gvtest::BusiestFloor floor;
    std::string why;
    if (!floor.start(why)) {
        state.SkipWithError(("the busiest floor could not be set up: " + why).c_str());
        return;
    }
    gv::Director& director = gv::Director::instance();
    director.key("Tab", false);  // shows the focus
    const char* const walk[] = {"Right", "Down", "Left", "Up", "Tab"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(director.key(walk[i++ % 5], false));
    state.counters["targets"] = static_cast<double>(gv::TapTargets::ofRunningScene().size());
}
BENCHMARK(BM_FocusWalkAKey)->Unit(benchmark::kMicrosecond);

// 1,000 random taps near the grill's shelf (each within 10 design points of a shelf item's
// box): how many select the item nearest them, without slop and with the slop of a phone's
// screen (the page on a phone: 844 x 390 CSS pixels at a ratio of 3).
struct ShelfFigures {
    int without = 0, with = 0;
    float slopPoints = 0;
    bool ok = false;
};
ShelfFigures gShelf;

int shelfTapsReached(std::uint64_t seed) {
    using H = RQGameViewHamburgLayer;
    RQGameViewLayer* floor = RQGameViewLayer::sharedRQGameViewLayer();
    RQGameViewHamburgLayer* grill = floor ? floor->getGrillStation() : nullptr;
    if (!grill) return -1;
    const int codes[] = {H::kBreadTop, H::kLettuce, H::kCheese, H::kBreadBottom, H::kHotDogBun, H::kTomato};
    std::vector<std::pair<int, gv::Rect>> items;
    const gv::TapTargets targets = gv::TapTargets::ofRunningScene();  // list() is a view of it
    for (const gv::TapTarget& t : targets.list())
        for (int code : codes)
            if (t.node && t.node->getPosition() == grill->getItemPosition(code)) items.emplace_back(code, t.box);
    auto gap = [](const gv::Rect& r, gv::Vec2 p) {
        const float dx = std::max({0.0f, r.minX() - p.x, p.x - r.maxX()});
        const float dy = std::max({0.0f, r.minY() - p.y, p.y - r.maxY()});
        return std::sqrt(dx * dx + dy * dy);
    };
    std::uint64_t x = seed;
    auto next = [&x] {  // a small generator of our own, so the game's lrand48 is left alone
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((x >> 33) & 0xffffff) / static_cast<float>(0x1000000);
    };
    constexpr float kNear = 10;
    int reached = 0;
    for (int i = 0; i < 1000; ++i) {
        const gv::Rect& box = items[static_cast<std::size_t>(next() * static_cast<float>(items.size())) % items.size()].second;
        const gv::Vec2 p{box.minX() - kNear + next() * (box.size.width + 2 * kNear),
                         box.minY() - kNear + next() * (box.size.height + 2 * kNear)};
        const auto nearest = std::min_element(items.begin(), items.end(), [&](const auto& a, const auto& b) {
            return gap(a.second, p) < gap(b.second, p);
        });
        grill->removeFocus();
        gv::Director::instance().touchBegan(0, p);
        gv::Director::instance().touchEnded(0, p);
        reached += grill->getHighLightType() == nearest->first;
    }
    return reached;
}

void BM_ForgivingTouchNearTheShelf(benchmark::State& state) {
    Store store;
    gvtest::BusiestFloor floor;
    std::string why;
    if (!floor.start(why)) {
        state.SkipWithError(("the busiest floor could not be set up: " + why).c_str());
        return;
    }
    floor.floor()->menuCallback(RQGameViewLayer::kGrillButton);
    gv::Director& director = gv::Director::instance();
    director.setOutputSize({1950, 1170});
    director.setOutputDensity(3 * 96 / 25.4f);
    for (auto _ : state) {
        director.setTouchSlop(0);
        gShelf.without = shelfTapsReached(7);
        director.setTouchSlop(gv::Director::kDefaultTouchSlopMm);
        gShelf.with = shelfTapsReached(7);
    }
    gShelf.slopPoints = director.touchSlopPoints();
    gShelf.ok = gShelf.without >= 0;
    state.counters["without"] = gShelf.without;
    state.counters["with"] = gShelf.with;
}
BENCHMARK(BM_ForgivingTouchNearTheShelf)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string pictureFlag = "--floor-png=";
    for (int i = 1; i < argc; ++i)
        if (std::string arg = argv[i]; arg.rfind(pictureFlag, 0) == 0) {
            gPicturePath = arg.substr(pictureFlag.size());
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc, --i;
        }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gFigures.ok) return 1;
    std::printf(
        "busiest floor, %d frames in %d shifts, %.0f draw calls a frame: frame (tick + draw) median %.2f ms, "
        "p99 %.2f ms (draw alone median %.2f ms); plain SDL loop median %.2f ms, p99 %.2f ms; ratio %.2f\n"
        "the plain loop's pictures differ from the engine's in %ld pixels\n",
        kFrames, gFigures.windows, gFigures.callsMedian, gFigures.frameMedian, gFigures.frameP99,
        gFigures.drawMedian, gFigures.plainMedian, gFigures.plainP99,
        gFigures.plainMedian > 0 ? gFigures.frameMedian / gFigures.plainMedian : 0, gFigures.differingPixels);
    if (gFiguresTwice.ok)
        std::printf("the same floor at 1600 x 960 from the art of scale 2: frame median %.2f ms, p99 %.2f ms (draw "
                    "alone median %.2f ms, %.2fx scale 1); plain SDL loop median %.2f ms (ratio %.2f), its pictures "
                    "differ in %ld pixels\n",
                    gFiguresTwice.frameMedian, gFiguresTwice.frameP99, gFiguresTwice.drawMedian,
                    gFigures.frameMedian > 0 ? gFiguresTwice.frameMedian / gFigures.frameMedian : 0,
                    gFiguresTwice.plainMedian,
                    gFiguresTwice.plainMedian > 0 ? gFiguresTwice.frameMedian / gFiguresTwice.plainMedian : 0,
                    gFiguresTwice.differingPixels);
    if (gGlFigures.ok)
        std::printf("the same floor by the GLES2 renderer on %s: frame (tick + draw + glFinish) median %.2f ms, "
                    "p99 %.2f ms, %.0f GL draw calls a frame (%.2fx the software frame)\n",
                    gGlFigures.driver.c_str(), gGlFigures.frameMedian, gGlFigures.frameP99, gGlFigures.callsMedian,
                    gFigures.frameMedian > 0 ? gGlFigures.frameMedian / gFigures.frameMedian : 0);
    else
        std::printf("the GLES2 renderer was not measured (no GL ES 2 context through EGL)\n");
    if (gShelf.ok)
        std::printf("1000 random taps near the grill's shelf on a phone's screen: %d reach the nearest item without "
                    "slop, %d with it (%.1f design points, capped between the items)\n",
                    gShelf.without, gShelf.with, gShelf.slopPoints);
    return 0;
}
