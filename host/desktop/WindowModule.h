#pragma once
#include <string>

#include "WindowHost.h"

// The window lives in a module of its own (libgrillvane_window.so: the window host, SDL's
// video and SDL_mixer's sound), loaded only when a window is asked for, so a headless run
// neither maps nor initialises the window's and the sound's libraries.
class WindowModule {
public:
    // The module's file: beside the program, else where the install put it; empty when neither exists.
    static std::string find();
    // Loads the module and runs the window; 1 (and one line on stderr) when it cannot load.
    static int run(const WindowOptions& options);
};

// The module's one entry point.
extern "C" int grillvane_run_window(const WindowOptions* options);
