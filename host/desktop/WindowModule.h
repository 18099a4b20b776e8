#pragma once
#include <string>

#include "WindowHost.h"

// The window lives in a module of its own (libgrillvane_window.so: the window host, SDL's
// video and SDL_mixer's sound), loaded only when a window is asked for, so a headless run
// neither maps nor initialises the window's and the sound's libraries.
class WindowModule {
public:
    enum class Display {
        Reachable,
        None,           // no display to open a window on
        ModuleMissing,  // the module does not load
    };

    // The module's file: beside the program, else where the install put it; empty when neither exists.
    static std::string find();
    // Whether a window can be opened and seen; the reason in `why` when not.
    static Display display(std::string& why);
    // Loads the module and runs the window; 1 (and one line on stderr) when it cannot load.
    static int run(const WindowOptions& options);
    // Says `text` to the player in a message box over the desktop (the window's "the game
    // cannot start"); false when none could be shown, with the reason in `why`.
    static bool tell(const std::string& text, std::string& why);
};

// The module's entry points.
extern "C" int grillvane_run_window(const WindowOptions* options);
// 1 when a window can be opened and seen, else 0 with the reason in `why` (at most `size`
// bytes, its end included).
extern "C" int grillvane_window_display(char* why, unsigned long size);
// 1 once the message box was shown and closed, else 0 with the reason in `why`.
extern "C" int grillvane_tell_player(const char* text, char* why, unsigned long size);
