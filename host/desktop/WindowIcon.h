#pragma once
#include <string>

#include <SDL.h>

// The window's own icon: the game's, as the art step draws it, at the size window systems
// show beside a title. Found in the build's icons/ beside the program, else in the icon theme
// the install fills.
class WindowIcon {
public:
    static constexpr int kSize = 64;
    // The icon's file; empty when it is in neither place.
    static std::string find();
    // Sets it on the window; one log line when it cannot.
    static void set(SDL_Window* window);
};
