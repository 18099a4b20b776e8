#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "backends/sdl/SdlRenderer.h"

namespace gv {

// A resizable desktop window with its renderer (accelerated where available, else software;
// vsync where offered). Input goes straight to the Director in design points; the handlers
// hear about it afterwards, and about what only the host can act on (lifecycle, quit).
class SdlWindow {
public:
    struct Handlers {
        std::function<void(const char* phase, Vec2 designPoint)> touch;  // "down", "move", "up"
        std::function<void()> back;
        std::function<void(bool background)> lifecycle;
        std::function<void()> quit;
    };

    // nullptr and one log line when no window or renderer can be made.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    // Window size in the units of mouse events; the Director's frame size follows it.
    Size windowSize() const;
    bool hasVsync() const { return vsync_; }
    std::string rendererName() const;
    // Handles every pending event.
    void pollEvents(const Handlers& handlers);

private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer, bool vsync);
    void handle(const SDL_Event& e, const Handlers& handlers);
    void touch(const char* phase, int id, Vec2 windowPoint, const Handlers& handlers);
    void updateLifecycle(const Handlers& handlers);
    int fingerId(SDL_FingerID finger);

    SDL_Window* window_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool vsync_;
    bool mouseDown_ = false;
    bool minimised_ = false, focused_ = true, background_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace gv
