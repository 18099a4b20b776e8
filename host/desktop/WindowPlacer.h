#pragma once
#include <SDL.h>

#include "WindowHost.h"
#include "WindowPlacement.h"

// Puts the window where the player left it and keeps note of where they put it: its size at
// open, then its minimum size (the game's design size, or the whole of a smaller screen), its
// remembered place and full screen, and at the end its placement into the preferences.
class WindowPlacer {
public:
    // The flags' size when they give one (its place left to the window system, out of full
    // screen), else what the last run left, else the flags' default size.
    explicit WindowPlacer(const WindowOptions& options);
    int width() const { return placement_.window.width; }
    int height() const { return placement_.window.height; }
    // Once the window is open: its minimum size and, when restoring, its place, fitted to the
    // screens there are now, and full screen. One log line says where it is.
    void apply(SDL_Window* window);
    // Every frame: notes the window's size and place while it is a plain window (neither full
    // screen, maximised nor minimised) and has been one for kSettleMs, and whether it is in
    // full screen.
    void follow(SDL_Window* window);
    // Into the preferences (not written yet).
    void store() const { placement_.store(); }

    // How long a window back from full screen, maximised or minimised takes to settle.
    static constexpr Uint64 kSettleMs = 500;

private:
    WindowPlacement placement_;
    Uint64 settlesAt_ = 0;  // SDL_GetTicks64()
    bool restoring_ = false;
};
