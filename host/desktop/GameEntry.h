#pragma once
#include <functional>

// What the desktop host starts: the game itself, or the engine's small demo scene that the
// runner's own checks use (so they do not move whenever the game's screens change).
struct GameEntry {
    std::function<void(int width, int height)> rendererStartup;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void()> shutdown;  // the run ends: write what must be kept

    static GameEntry game();
    static GameEntry demo();
};
