#include "backends/sdl/SdlWindow.h"

#include <algorithm>
#include <string_view>

#include "gv/Director.h"
#include "gv/Log.h"

namespace gv {
namespace {

constexpr int kMouseTouchId = 0;  // fingers count from 1

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height) {
    // When the software renderer draws into the window, hand its pixels to the window system
    // directly: routing them through a GL texture costs more than it saves without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("Window: no display (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        log("Window: cannot open (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("Window: no renderer (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::make_unique<SdlRenderer>(r), vsync));
}

SdlWindow::SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, bool vsync)
    : window_(window), renderer_(std::move(renderer)), vsync_(vsync) {
    Director::instance().setFrameSize(windowSize());
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_->sdlRenderer(), &info) != 0 || !info.name) return {};
    return info.name;
}

void SdlWindow::pollEvents(const Handlers& handlers) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, handlers);
}

int SdlWindow::fingerId(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_.emplace(finger, id);
    return id;
}

void SdlWindow::touch(const char* phase, int id, Vec2 windowPoint, const Handlers& handlers) {
    Director& director = Director::instance();
    const Vec2 p = director.convertToGL(windowPoint);
    const std::string_view ph(phase);
    if (ph == "down") director.touchBegan(id, p);
    else if (ph == "move") director.touchMoved(id, p);
    else director.touchEnded(id, p);
    if (handlers.touch) handlers.touch(phase, p);
}

void SdlWindow::updateLifecycle(const Handlers& handlers) {
    const bool background = minimised_ || !focused_;
    if (background == background_) return;
    background_ = background;
    if (handlers.lifecycle) handlers.lifecycle(background);
}

void SdlWindow::handle(const SDL_Event& e, const Handlers& handlers) {
    switch (e.type) {
    case SDL_QUIT:
        if (handlers.quit) handlers.quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (handlers.quit) handlers.quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::instance().setFrameSize(windowSize());
            break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; updateLifecycle(handlers); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; updateLifecycle(handlers); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; those arrive as fingers below.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        touch("down", kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, handlers);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        touch("move", kMouseTouchId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, handlers);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touch("up", kMouseTouchId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, handlers);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Size size = windowSize();
        const Vec2 at{e.tfinger.x * size.width, e.tfinger.y * size.height};
        if (e.type == SDL_FINGERMOTION && !fingers_.count(e.tfinger.fingerId)) break;
        const int id = fingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        touch(e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERMOTION ? "move" : "up", id, at, handlers);
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK) {
            Director::instance().backKey();
            if (handlers.back) handlers.back();
        }
        break;
    default: break;
    }
}

}  // namespace gv
