#include "WindowPlacer.h"

#include <vector>

#include "gv/Log.h"

namespace {

std::vector<WindowPlacement::Rect> usableDisplays() {
    std::vector<WindowPlacement::Rect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

}  // namespace

WindowPlacer::WindowPlacer(const WindowOptions& options) {
    placement_.window = {0, 0, options.width, options.height};
    if (options.sizeGiven) return;
    if (const std::optional<WindowPlacement> stored = WindowPlacement::stored()) {
        placement_ = *stored;
        restoring_ = true;
    }
}

void WindowPlacer::apply(SDL_Window* window) {
    const std::vector<WindowPlacement::Rect> displays = usableDisplays();
    const int at = SDL_GetWindowDisplayIndex(window);
    const WindowPlacement::Rect minimum = WindowPlacement::minimumOn(
        at >= 0 && at < static_cast<int>(displays.size()) ? displays[at]
                                                           : WindowPlacement::Rect{0, 0, WindowPlacement::kMinWidth,
                                                                                   WindowPlacement::kMinHeight});
    SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);  // grows a smaller window
    const bool fullScreen = restoring_ && placement_.fullScreen;
    const WindowPlacement fitted = placement_.fittedTo(displays);
    if (restoring_) {
        SDL_SetWindowSize(window, fitted.window.width, fitted.window.height);
        // The place kept is the frame's. A window manager puts a new window's frame where it is
        // asked to, until SDL knows the frame's size; after that SDL asks for the inside's place.
        int top = 0, left = 0;
        SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
        SDL_SetWindowPosition(window, fitted.window.x + left, fitted.window.y + top);
        placement_ = fitted;
    } else {
        follow(window);
    }
    if (fullScreen) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            gv::log("Window: cannot go back to full screen (%s)", SDL_GetError());
        placement_.fullScreen = true;
    }
    const WindowPlacement::Rect& w = placement_.window;
    gv::log("Window: %d x %d at %d, %d%s%s", w.width, w.height, w.x, w.y, fullScreen ? ", full screen" : "",
            restoring_ ? ", as the last run left it" : "");
}

void WindowPlacer::follow(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    placement_.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    const Uint64 now = SDL_GetTicks64();
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        settlesAt_ = now + kSettleMs;
        return;
    }
    // Just back from full screen (or maximised, minimised) the window manager hands back the
    // window's place and its frame in separate messages: a place read between them is the
    // inside's, taken for the frame's, and the window would creep by the frame at every run.
    // Returning puts the window where it was before, which is what is kept meanwhile.
    if (now < settlesAt_) return;
    WindowPlacement::Rect& w = placement_.window;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);  // 0 where there is no frame
    SDL_GetWindowPosition(window, &w.x, &w.y);
    w.x -= left;
    w.y -= top;
    SDL_GetWindowSize(window, &w.width, &w.height);
}
