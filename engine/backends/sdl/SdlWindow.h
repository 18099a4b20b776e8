#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "backends/sdl/SdlWindowGlPresenter.h"
#include "backends/sdl/SdlWindowLetterbox.h"
#include "gv/Geometry.h"

namespace gv {

// A resizable desktop window that shows the game's picture, drawn elsewhere at its design size
// (or a whole multiple of it), scaled once onto the window's own surface: the game keeps its
// shape with plain bands beside or above it. Input goes straight to the Director in design
// points (touches that start on a band are ignored); the handlers hear about it afterwards,
// and about what only the host can act on (lifecycle, quit).
class SdlWindow {
public:
    struct Handlers {
        std::function<void(const char* phase, Vec2 designPoint)> touch;  // "down", "move", "up"
        std::function<void()> back;
        std::function<void(bool background)> lifecycle;
        std::function<void()> quit;
    };

    // nullptr and one log line when no window can be made. `design` is the game's size. With
    // `gl` the window has a GL ES 2 context, current on this thread, and shows the game's
    // picture through presentGl(); without, through present().
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, Size design,
                                           bool gl = false);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows one picture of the game (32-bit pixels, any multiple of the design size) in the
    // game's place; false and one log line the first time it cannot.
    bool present(SDL_Surface* frame);
    // GL: binds the game's picture as the target of the next drawing, and shows it.
    void bindGamePicture();
    bool presentGl();
    bool isGl() const { return gl_ != nullptr; }
    // True once after the window was resized, exposed or restored: what it showed is gone and
    // the last picture has to be shown again.
    bool takeNeedsRepaint();
    // Where the game sits in the window's pixels now.
    SdlWindowLetterbox letterbox() const;
    // Handles every pending event. F11 and Alt+Enter switch between full screen and a window.
    void pollEvents(const Handlers& handlers);

private:
    SdlWindow(SDL_Window* window, Size design, SDL_GLContext gl);
    void handle(const SDL_Event& e, const Handlers& handlers);
    void touch(const char* phase, int id, Vec2 windowPoint, const Handlers& handlers);
    void updateLifecycle(const Handlers& handlers);
    static bool isFullScreenKey(const SDL_Keysym& key);
    void toggleFullScreen();
    int fingerId(SDL_FingerID finger);
    // Window (event) units to the surface's pixels; equal except on scaled displays.
    Vec2 toPixels(Vec2 windowPoint) const;
    SDL_Surface* inScreenFormat(SDL_Surface* frame, const SDL_PixelFormat* screen);

    SDL_Window* window_;
    Size design_;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<SdlWindowGlPresenter> glPresenter_;
    bool needsRepaint_ = true;
    bool presentFailed_ = false;
    // The game's picture seen through the screen's pixel format (same pixels, no copy), so
    // that the scaled blit takes SDL's plain stretch path.
    SDL_Surface* alias_ = nullptr;
    // Touches that started on the game, by touch id; the others are ignored until they end.
    std::map<int, bool> onGame_;
    bool mouseDown_ = false;
    bool minimised_ = false, focused_ = true, background_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace gv
