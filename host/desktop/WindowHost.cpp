#include "WindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL.h>

#include "app/GameSession.h"
#include "backends/gles2/Gles2Renderer.h"
#include "gv/RendererChoice.h"
#include "backends/headless/EglOffscreen.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlWindow.h"
#include "BooksMover.h"
#include "ShareSaver.h"
#include "VirtualPad.h"
#include "WindowIcon.h"
#include "WindowPlacer.h"
#include "gv/DrawList.h"
#include "gv/Engine.h"

namespace {

// After a stall (a dragged window, a slow disk) at most this many frames are caught up at once;
// the rest of the lost time is dropped rather than fast-forwarded.
constexpr int kMaxCatchUpFrames = 5;
constexpr Uint32 kBackgroundSleepMs = 50;
// The game's design size: it is drawn for the window's own pixels, letterboxed to this shape.
constexpr int kDesignWidth = 800, kDesignHeight = 480;
// With GV_WINDOW_STATS set, the log gets the frame rate of every stretch of this many frames.
constexpr unsigned long kStatsFrames = 600;
// The code the game sends its host when the player is leaving it (the back key on the opening
// view): a phone's host ends the activity there, the window closes as by its close button.
constexpr int kLeavingStatus = 0;

}  // namespace

int runWindow(const WindowOptions& options) {
    // A click on a window that is not focused both focuses it and reaches the game: the
    // player's first tap is never lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    WindowPlacer placer(options);
    const gv::Size design{static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};
    gv::RendererChoice::Mode mode = gv::RendererChoice::Mode::Auto;
    if (!options.renderer.empty()) gv::RendererChoice::parse(options.renderer, mode);
    std::string glRenderer, why;
    if (mode != gv::RendererChoice::Mode::Software) {
        // Which GL driver this machine has, asked of a small offscreen GL ES context: the
        // window's own context would come from the same driver. Where the answer may be to
        // draw without it, in a process of its own, so that the driver is never loaded here;
        // asked for, it draws, and stays loaded from here on (as the leak checker wants it).
        if (mode == gv::RendererChoice::Mode::Auto) {
            glRenderer = gv::EglOffscreen::probeDriver(why);
        } else if (std::unique_ptr<gv::EglOffscreen> probe = gv::EglOffscreen::open(16, 16, why)) {
            glRenderer = probe->glRenderer();
        }
    }
    gv::RendererChoice choice = gv::RendererChoice::decide(mode, glRenderer, why);
    // After the probe, whose process is best made while this one runs no thread of SDL's yet.
    std::unique_ptr<gv::AudioBackend> sound = gv::SdlAudio::open();

    // The game is drawn straight into the window by one of these: GL ES 2 into the window's
    // context, or the window's own software renderer on its surface.
    std::unique_ptr<gv::SdlWindow> window;
    std::unique_ptr<gv::Gles2Renderer> gl;
    if (choice.gl) {
        window = gv::SdlWindow::open(kWindowTitle, placer.width(), placer.height(), design, true);
        if (window) {
            const gv::SdlWindowLetterbox::PixelRect place = window->letterbox().game();
            gl = std::make_unique<gv::Gles2Renderer>(place.w, place.h);
        }
        if (!window || !gl->ready()) {
            gl.reset();
            window.reset();
            choice = gv::RendererChoice::decide(gv::RendererChoice::Mode::Gl, {}, "the window's GL ES 2 context does not draw");
        }
    }
    if (!window) window = gv::SdlWindow::open(kWindowTitle, placer.width(), placer.height(), design);
    if (!window) {
        sound.reset();
        SDL_Quit();
        return 1;
    }
    // The window tests' controller, once the window takes controllers.
    std::unique_ptr<VirtualPad> virtualPad = VirtualPad::fromEnvironment();
    WindowIcon::set(window->sdlWindow());
    placer.apply(window->sdlWindow());
    gv::Renderer& renderer = gl ? static_cast<gv::Renderer&>(*gl) : *window->softwareRenderer();
    gv::log("%s", choice.reason.c_str());

    ShareSaver share(ShareSaver::picturesFolder(ShareSaver::Environment::fromProcess()));
    BooksMover books(ShareSaver::documentsFolder(ShareSaver::Environment::fromProcess()));
    if (!options.importFile.empty()) books.importWhenOpen(options.importFile);
    share.answerHostCalls([&books](int code) { return books.hostCode(code); });
    gv::Director& director = gv::Director::instance();
    const gv::SdlWindowLetterbox::PixelRect start = window->letterbox().game();
    GameSession& game = *options.game;
    GameSession::Launch launch;
    launch.width = start.w;
    launch.height = start.h;
    launch.audio = std::move(sound);
    game.launch(std::move(launch));
    if (options.onLaunched) options.onLaunched();

    bool running = true;
    gv::SdlWindow::Handlers handlers;
    handlers.touch = [&](gv::TouchPhase phase, gv::Vec2 p) {
        if (options.onTouch) options.onTouch(phase, p.x, p.y);
    };
    handlers.back = [&] {
        if (options.onBack) options.onBack();
    };
    handlers.key = [&](const std::string& name, bool shift) {
        if (options.onKey) options.onKey(name, shift);
    };
    handlers.pad = [&](gv::PadButton button) {
        if (options.onPad) options.onPad(gv::InputBindings::padButtonName(button));
    };
    handlers.lifecycle = [&](bool background) {
        if (background) game.enterBackground();
        else game.enterForeground();
        if (options.onLifecycle) options.onLifecycle(background);
    };
    handlers.quit = [&] { running = false; };
    handlers.dropFile = [&books](const std::string& path) { books.dropped(path); };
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
    // The game's place in the window's pixels, for the renderer and the lists (a list made for
    // another place never equals one made for this).
    auto place = [&] {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        const gv::SdlWindowLetterbox::PixelRect game = window->letterbox().game();
        if (gl) gl->setPlacement(game.x, game.y, game.w, game.h, w, h);
        const gv::Size size{static_cast<float>(game.w), static_cast<float>(game.h)};
        shown.setTargetSize(size);
        next.setTargetSize(size);
        gv::log("Window: the game drawn at %d x %d of the window's %d x %d pixels (art of scale %d)", game.w, game.h, w,
                h, director.getArtScale());
    };
    // Draws the frame on show and shows it: a GL window's buffers, and the software renderer's
    // surface, which the window system may have made anew (a resize that left the game's pixels
    // as they were), hold nothing of it.
    auto show = [&] {
        shown.replay(renderer);
        if (gl) gl->present();
        window->present();
    };
    while (running) {
        if (virtualPad) virtualPad->frame();
        window->pollEvents(handlers);
        placer.follow(window->sdlWindow());
        if (playerLeaving()) {
            gv::log("Window: the player is leaving the game: closing");
            running = false;
        }
        if (running && options.toldToEnd && options.toldToEnd()) {
            gv::log("Window: told to end: closing");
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
        books.afterFrame(std::time(nullptr));
        // A window resized or moved to another screen: drawn anew for its new pixels.
        const bool outputChanged = window->takeOutputChanged();
        if (outputChanged) place();
        const bool repaint = window->takeNeedsRepaint();
        if (ticked || !firstFrameDrawn || outputChanged) {
            ++walked;
            director.drawScene(next);  // the scene's clear starts the list afresh
            share.afterFrame(next, std::time(nullptr));
            if (!firstFrameDrawn || outputChanged || !(next == shown)) {
                std::swap(shown, next);
                show();
                ++framesDrawn;
                if (!firstFrameDrawn) {
                    gv::log("Window: first frame drawn");
                    firstFrameDrawn = true;
                }
            } else if (repaint) {
                show();
                ++framesRepainted;
            }
        } else if (repaint && firstFrameDrawn) {
            show();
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
    // The window's place is the host's, not the game's: kept after the recording's last dump,
    // which a replay without a window must match.
    placer.store();
    gv::PreferenceStore::instance().flush();
    share.close();
    shown = gv::DrawList(design);  // lets go of the pictures before the renderer that drew them goes
    next = gv::DrawList(design);
    gl.reset();
    virtualPad.reset();
    window.reset();
    gv::Audio::instance().setBackend(nullptr);
    SDL_Quit();
    return 0;
}
