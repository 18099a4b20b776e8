#include "WindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL.h>

#include "app/AppEntry.h"
#include "backends/gles2/Gles2Renderer.h"
#include "gv/RendererChoice.h"
#include "backends/headless/EglOffscreen.h"
#include "backends/headless/OffscreenRenderer.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlWindow.h"
#include "ShareSaver.h"
#include "gv/DrawList.h"
#include "gv/Engine.h"

namespace {

constexpr const char* kTitle = "Grillvane";
// After a stall (a dragged window, a slow disk) at most this many frames are caught up at once;
// the rest of the lost time is dropped rather than fast-forwarded.
constexpr int kMaxCatchUpFrames = 5;
constexpr Uint32 kBackgroundSleepMs = 50;
// The game is drawn at its design size, whatever the window's, and scaled once onto it.
constexpr int kDesignWidth = 800, kDesignHeight = 480;
// With GV_WINDOW_STATS set, the log gets the frame rate of every stretch of this many frames.
constexpr unsigned long kStatsFrames = 600;
// The code the game sends its host when the player is leaving it (the back key on the opening
// view): a phone's host ends the activity there, the window closes as by its close button.
constexpr int kLeavingStatus = 0;

}  // namespace

int runWindow(const WindowOptions& options) {
    gv::Audio::instance().setBackend(gv::SdlAudio::open());
    const gv::Size design{static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};
    gv::RendererChoice::Mode mode = gv::RendererChoice::Mode::Auto;
    if (!options.renderer.empty()) gv::RendererChoice::parse(options.renderer, mode);
    std::string glRenderer, why;
    if (mode != gv::RendererChoice::Mode::Software) {
        // Which GL driver this machine has, asked of a small offscreen GL ES context: the
        // window's own context would come from the same driver.
        if (std::unique_ptr<gv::EglOffscreen> probe = gv::EglOffscreen::open(16, 16, why))
            glRenderer = probe->glRenderer();
    }
    gv::RendererChoice choice = gv::RendererChoice::decide(mode, glRenderer, why);

    // The game is drawn at its design size by one of these, then shown scaled by the window.
    std::unique_ptr<gv::SdlWindow> window;
    std::unique_ptr<gv::Gles2Renderer> glPicture;
    std::unique_ptr<gv::OffscreenRenderer> picture;
    if (choice.gl) {
        window = gv::SdlWindow::open(kTitle, options.width, options.height, design, true);
        if (window) glPicture = std::make_unique<gv::Gles2Renderer>(kDesignWidth, kDesignHeight);
        if (!window || !glPicture->ready()) {
            glPicture.reset();
            window.reset();
            choice = gv::RendererChoice::decide(gv::RendererChoice::Mode::Gl, {}, "the window's GL ES 2 context does not draw");
        }
    }
    if (!window) {
        window = gv::SdlWindow::open(kTitle, options.width, options.height, design);
        if (window) {
            picture = std::make_unique<gv::OffscreenRenderer>(kDesignWidth, kDesignHeight);
            if (!picture->ok()) window.reset();
        }
    }
    if (!window) {
        picture.reset();
        gv::Audio::instance().setBackend(nullptr);
        SDL_Quit();
        return 1;
    }
    gv::log("%s", choice.reason.c_str());
    gv::log("Window: the game drawn at %d x %d, scaled to the window", kDesignWidth, kDesignHeight);

    ShareSaver share(ShareSaver::picturesFolder(ShareSaver::Environment::fromProcess()));
    share.answerHostCalls();
    gv::Director& director = gv::Director::instance();
    const gv::SdlWindowLetterbox::PixelRect place = window->letterbox().game();
    app::rendererStartup(place.w, place.h);
    if (options.onLaunched) options.onLaunched();

    bool running = true;
    gv::SdlWindow::Handlers handlers;
    handlers.touch = [&](const char* phase, gv::Vec2 p) {
        if (options.onTouch) options.onTouch(phase, p.x, p.y);
    };
    handlers.back = [&] {
        if (options.onBack) options.onBack();
    };
    handlers.lifecycle = [&](bool background) {
        if (background) app::enterBackground();
        else app::enterForeground();
        if (options.onLifecycle) options.onLifecycle(background);
    };
    handlers.quit = [&] { running = false; };
    const std::vector<int>& heard = gv::HostBridge::instance().allRecorded();
    std::size_t heardBefore = heard.size();
    auto playerLeaving = [&] {
        bool leaving = false;
        for (; heardBefore < heard.size(); ++heardBefore) leaving = leaving || heard[heardBefore] == kLeavingStatus;
        return leaving;
    };

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;  // seconds of real time not yet turned into frames
    unsigned long framesRun = 0, framesDrawn = 0, framesRepainted = 0;
    const bool stats = std::getenv("GV_WINDOW_STATS") != nullptr;
    unsigned long statsFrom = 0, statsDrawn = 0, walked = 0, statsWalked = 0;
    Uint64 statsSince = last;
    bool firstFrameDrawn = false;
    // The frame on show and the one just walked: equal lists draw equal pictures, so a frame
    // that changed nothing costs its walk and no pixels.
    gv::DrawList shown(design), next(design);
    // Shows the frame on show; with `redraw` draws it first (else the picture still holds it).
    auto show = [&](bool redraw) {
        if (glPicture) {
            if (redraw) {
                window->bindGamePicture();
                shown.replay(*glPicture);
                glPicture->present();
            }
            window->presentGl();
        } else {
            if (redraw) shown.replay(*picture);
            window->present(picture->surface());
        }
    };
    while (running) {
        window->pollEvents(handlers);
        if (playerLeaving()) {
            gv::log("Window: the player is leaving the game: closing");
            running = false;
        }
        if (!running) break;

        const double step = director.getAnimationInterval();
        const Uint64 now = SDL_GetPerformanceCounter();
        pending = std::min(pending + static_cast<double>(now - last) / static_cast<double>(ticksPerSecond),
                           step * kMaxCatchUpFrames);
        last = now;
        if (!director.isAnimating()) {
            // In the background: no frames, no drawing, just wait for the window to return.
            pending = 0;
            SDL_Delay(kBackgroundSleepMs);
            continue;
        }
        bool ticked = false;
        while (pending >= step) {
            director.tick();
            pending -= step;
            ticked = true;
            ++framesRun;
        }
        const bool repaint = window->takeNeedsRepaint();
        if (ticked || !firstFrameDrawn) {
            ++walked;
            director.drawScene(next);  // the scene's clear starts the list afresh
            share.afterFrame(next, std::time(nullptr));
            if (!firstFrameDrawn || !(next == shown)) {
                std::swap(shown, next);
                show(true);
                ++framesDrawn;
                if (!firstFrameDrawn) {
                    gv::log("Window: first frame drawn");
                    firstFrameDrawn = true;
                }
            } else if (repaint) {
                show(false);
                ++framesRepainted;
            }
        } else if (repaint && firstFrameDrawn) {
            show(false);
            ++framesRepainted;
        }
        if (stats && ticked && framesRun >= statsFrom + kStatsFrames) {
            const Uint64 at = SDL_GetPerformanceCounter();
            const double seconds = static_cast<double>(at - statsSince) / static_cast<double>(ticksPerSecond);
            // Frames looked at: the last of the frames ticked in one go, compared with the one on show.
            gv::log("Window: %lu frames in %.2f s (%.1f a second), %lu looked at, %lu drawn (%.1f a second)",
                    framesRun - statsFrom, seconds, static_cast<double>(framesRun - statsFrom) / seconds,
                    walked - statsWalked, framesDrawn - statsDrawn, static_cast<double>(framesDrawn - statsDrawn) / seconds);
            statsWalked = walked;
            statsFrom = framesRun;
            statsDrawn = framesDrawn;
            statsSince = at;
        }
        if (options.maxFrames && framesRun >= options.maxFrames) break;
        // Sleep off the rest of the frame; with vsync the present above already waited.
        const double left = step - pending - static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(ticksPerSecond);
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }

    gv::log("Window: %lu frames run, %lu drawn, %lu shown again", framesRun, framesDrawn, framesRepainted);
    if (options.onQuit) options.onQuit();
    share.close();
    shown = gv::DrawList(design);  // lets go of the pictures before the texture cache goes
    next = gv::DrawList(design);
    gv::Director::reset();
    gv::TextureCache::instance().removeAllTextures();
    picture.reset();
    glPicture.reset();
    window.reset();
    gv::Audio::instance().setBackend(nullptr);
    SDL_Quit();
    return 0;
}
