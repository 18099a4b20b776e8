#pragma once
#include <functional>
#include <string>

#include "gv/Touch.h"

class GameSession;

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
    // Window size in pixels at start (the design space fills it whatever the size).
    int width = 800;
    int height = 480;
    // "auto", "gl" or "software" (empty: auto): GL ES 2 where the driver is a graphics device.
    std::string renderer;
    // Stop after this many frames (0 = run until closed); used by measurements.
    unsigned long maxFrames = 0;
};

// Opens the "Grillvane" window with sound, launches the session's game on it and runs the frame
// loop until the window is closed or the player leaves the game (the back key on the
// opening view). Returns the process exit code.
int runWindow(const WindowOptions& options);
