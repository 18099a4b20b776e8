#pragma once
#include <functional>
#include <string>

#include "gv/Touch.h"

class GameSession;

// The window's title, and the title of the messages the window's host shows instead of it.
inline constexpr const char* kWindowTitle = "Grillvane";

// What the desktop program passes to the window: the run's session, which the window launches
// on its surface with its sound, and hooks (the script recorder listens here). Each hook is
// optional and called after the input or lifecycle change has reached the Director.
struct WindowOptions {
    GameSession* game = nullptr;
    // A touch that reached the game (began, moved or ended); x, y in design points.
    std::function<void(gv::TouchPhase phase, float x, float y)> onTouch;
    std::function<void()> onBack;
    // A key (by the name the bindings use) or a controller's button that did something.
    std::function<void(const std::string& name, bool shift)> onKey;
    std::function<void(const char* button)> onPad;
    std::function<void(bool background)> onLifecycle;
    // Called right after the game's launch, before the first frame.
    std::function<void()> onLaunched;
    // Called once when the window closes, before the engine is torn down: flush the
    // preferences and close the database here.
    std::function<void()> onQuit;
    // Asked every turn of the frame loop, also in the background: true closes the window as
    // its close button does (the program was told to end).
    std::function<bool()> toldToEnd;
    // Window size in pixels at start (the design space fills it whatever the size): with
    // `sizeGiven` this one, else the one the last run left (and its place and full screen).
    int width = 800;
    int height = 480;
    bool sizeGiven = false;
    // "auto", "gl" or "software" (empty: auto): GL ES 2 where the driver is a graphics device.
    std::string renderer;
    // Stop after this many frames (0 = run until closed); used by measurements.
    unsigned long maxFrames = 0;
    // A books file offered to the opening view once it is on show (--import); empty for none.
    std::string importFile;
};

// Opens the "Grillvane" window with sound, launches the session's game on it and runs the frame
// loop until the window is closed, the player leaves the game (the back key on the opening
// view) or the program is told to end. Returns the process exit code.
int runWindow(const WindowOptions& options);
