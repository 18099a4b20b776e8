#pragma once
#include <optional>
#include <string>

// The desktop program's flags.
//   grillvane [--data-dir DIR] [--res-dir DIR] [--override-dir DIR] [--record FILE]
//             [--width W --height H] [--frames N]                      (the window)
//   grillvane --headless --data-dir DIR [--res-dir DIR] [--override-dir DIR] [--script FILE|-]
// --demo runs the engine's demo scene instead of the game. Flags take their value as the
// next word or after '=' (--data-dir=/tmp/x).
struct CommandLine {
    bool headless = false;
    bool demo = false;
    bool help = false;
    std::string dataDir;      // empty: the player's data folder (window only)
    std::string resDir;       // empty: found beside the executable
    std::string overrideDir;  // empty: none
    std::string script = "-";
    std::string record;       // window only
    int width = 800, height = 480;
    unsigned long maxFrames = 0;

    // nullopt and a message in `error` for flags that make no sense.
    static std::optional<CommandLine> parse(int argc, char** argv, std::string& error);
    static const char* usage();
    // res/ beside the executable, else ../share/grillvane/res; empty when neither exists.
    static std::string findResources();
    // $XDG_DATA_HOME/grillvane or ~/.local/share/grillvane.
    static std::string defaultDataDir();
};
