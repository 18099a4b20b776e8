#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindowLetterbox.h"
#include "gv/Geometry.h"
#include "gv/InputBindings.h"
#include "gv/Touch.h"

namespace gv {

// A resizable desktop window the game is drawn straight into, at the window's own pixels (its
// drawable, finer than its size on a high-density screen): in the largest rectangle of the
// game's shape that fits, with plain bands on the two other sides. The Director hears of the
// window's pixels as its output (Director::setOutputSize) at open and at every change. Input
// goes straight to the Director in design points (touches that start on a band are ignored;
// the keys and game controllers, plugged in or out while the game runs, through the Director's
// bindings); the handlers hear about it afterwards, and about what only the host can act on
// (lifecycle, quit).
class SdlWindow {
public:
    struct Handlers {
        std::function<void(TouchPhase phase, Vec2 designPoint)> touch;  // began, moved or ended
        std::function<void()> back;
        // A key other than the back key that did something, by the name the bindings use.
        std::function<void(const std::string& name, bool shift)> key;
        // A controller's button (or its left stick, as the d-pad) that did something.
        std::function<void(PadButton button)> pad;
        std::function<void(bool background)> lifecycle;
        std::function<void()> quit;
        // A file dropped on the window, by its path.
        std::function<void(const std::string& path)> dropFile;
    };

    // nullptr and one log line when no window can be made. `design` is the game's size. With
    // `gl` the window has a GL ES 2 context, current on this thread, whose default framebuffer
    // the host's GL ES renderer draws into; without, the window draws through its own software
    // renderer on the window's surface (softwareRenderer()).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, Size design,
                                           bool gl = false);
    // Whether SDL's video reaches a display a window can be seen on. Where there is none, SDL
    // falls back on drivers that show nothing (offscreen, dummy); those count only when asked
    // for by name (SDL_VIDEODRIVER). False, with the reason in `why`, when there is none; true
    // leaves the video running for open().
    static bool displayReachable(std::string& why);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool isGl() const { return gl_ != nullptr; }
    // For what the host sets on the window itself (its icon, size limits and place).
    SDL_Window* sdlWindow() const { return window_; }
    // Without GL: the renderer on the window's surface, placed on the game's rectangle.
    SdlRenderer* softwareRenderer() { return software_.get(); }
    // Shows what was drawn: the software renderer's surface handed to the window system, or
    // the GL buffers swapped.
    void present();
    // The window's pixels, whatever its size in the window system's units.
    void drawableSize(int& width, int& height) const;
    // Where the game sits in the window's pixels now.
    SdlWindowLetterbox letterbox() const;
    // True once after the window's pixels changed (resized, moved to a screen of another
    // density): the Director's output and the software renderer's place follow at once;
    // the game has to be drawn anew for them.
    bool takeOutputChanged();
    // True once after the window was exposed or restored: what it showed is gone.
    bool takeNeedsRepaint();
    // Handles every pending event. F11 and Alt+Enter switch between full screen and a window.
    void pollEvents(const Handlers& handlers);

private:
    SdlWindow(SDL_Window* window, Size design, SDL_GLContext gl);
    void followOutput();
    void handle(const SDL_Event& e, const Handlers& handlers);
    void touch(TouchPhase phase, int id, Vec2 windowPoint, const Handlers& handlers);
    void updateLifecycle(const Handlers& handlers);
    static bool isFullScreenKey(const SDL_Keysym& key);
    void toggleFullScreen();
    int fingerId(SDL_FingerID finger);
    // Keys and game controllers.
    void keyDown(const SDL_KeyboardEvent& key, const Handlers& handlers);
    void controllerEvent(const SDL_Event& e, const Handlers& handlers);
    void openControllers();
    void closeControllers();
    // The output's pixels a millimetre, from the screen's dots an inch, for the touch slop.
    void followDensity();
    // Window (event) units to the window's pixels; equal except on high-density screens.
    Vec2 toPixels(Vec2 windowPoint) const;
    // The window's size in window units as the window system has it. SDL keeps a size of its
    // own, which is not always the window's: asked for full screen with no window manager to
    // carry it out, it takes the screen's size while the window stays as it was.
    void windowSize(int& width, int& height) const;

    SDL_Window* window_;
    Size design_;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<SdlRenderer> software_;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool outputChanged_ = true;
    bool needsRepaint_ = true;
    // Touches that started on the game, by touch id; the others are ignored until they end.
    std::map<int, bool> onGame_;
    bool mouseDown_ = false;
    bool minimised_ = false, focused_ = true, background_ = false;
    std::map<SDL_FingerID, int> fingers_;
    // Open game controllers by joystick instance id, and where each one's left stick stands.
    struct Controller {
        SDL_GameController* controller;
        float x = 0, y = 0;
    };
    std::map<SDL_JoystickID, Controller> controllers_;
    bool controllersUp_ = false;
};

}  // namespace gv
