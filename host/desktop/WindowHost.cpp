#include "WindowHost.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <SDL.h>

#include "app/AppEntry.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlWindow.h"
#include "ShareSaver.h"
#include "gv/Engine.h"

namespace {

constexpr const char* kTitle = "Grillvane";
// After a stall (a dragged window, a slow disk) at most this many frames are caught up at once;
// the rest of the lost time is dropped rather than fast-forwarded.
constexpr int kMaxCatchUpFrames = 5;
constexpr Uint32 kBackgroundSleepMs = 50;

}  // namespace

int runWindow(const WindowOptions& options) {
    gv::Audio::instance().setBackend(gv::SdlAudio::open());
    std::unique_ptr<gv::SdlWindow> window = gv::SdlWindow::open(kTitle, options.width, options.height);
    if (!window) {
        gv::Audio::instance().setBackend(nullptr);
        SDL_Quit();
        return 1;
    }
    gv::log("Window: %s renderer%s", window->rendererName().c_str(), window->hasVsync() ? " with vsync" : "");

    ShareSaver share(ShareSaver::picturesFolder(ShareSaver::Environment::fromProcess()));
    share.answerHostCalls();
    gv::Director& director = gv::Director::instance();
    const gv::Size frame = window->windowSize();
    app::rendererStartup(static_cast<int>(frame.width), static_cast<int>(frame.height));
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

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;  // seconds of real time not yet turned into frames
    unsigned long framesRun = 0;
    bool firstFrameDrawn = false;
    while (running) {
        window->pollEvents(handlers);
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
        if (ticked || !firstFrameDrawn) {
            director.drawScene(window->renderer());
            share.afterFrame(window->renderer(), std::time(nullptr));
            window->renderer().present();
            if (!firstFrameDrawn) {
                gv::log("Window: first frame drawn");
                firstFrameDrawn = true;
            }
        }
        if (options.maxFrames && framesRun >= options.maxFrames) break;
        // Sleep off the rest of the frame; with vsync the present above already waited.
        const double left = step - pending - static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(ticksPerSecond);
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }

    if (options.onQuit) options.onQuit();
    share.close();
    gv::Director::reset();
    gv::TextureCache::instance().removeAllTextures();
    window.reset();
    gv::Audio::instance().setBackend(nullptr);
    SDL_Quit();
    return 0;
}
