#pragma once
#include <optional>
#include <string>

// The desktop program's flags.
//   grillvane [--data-dir DIR] [--res-dir DIR] [--override-dir DIR] [--record FILE]
//             [--width W --height H] [--frames N] [--import FILE]      (the window)
//   grillvane --headless --data-dir DIR [--res-dir DIR] [--override-dir DIR] [--script FILE|-]
//             [--autoplay S [--autoplay-mode M] [--autoplay-type T] [--autoplay-input taps|keys|pad]]
//             [--monkey N [--seed S]]
//   either: [--renderer auto|gl|software]
//   grillvane --help | --version
// --demo runs the engine's demo scene instead of the game. Flags take their value as the
// next word or after '=' (--data-dir=/tmp/x).
struct CommandLine {
    bool headless = false;
    bool demo = false;
    bool help = false;
    bool version = false;
    std::string dataDir;      // empty: the player's data folder (window only; DataFolder)
    std::string resDir;       // empty: found beside the executable
    std::string overrideDir;  // empty: none
    std::string script = "-";
    std::string record;       // window only
    std::string importFile;   // window only: a books file offered to the opening view
    int width = 800, height = 480;
    bool sizeGiven = false;  // --width or --height: the window's size at start, whatever the last run left
    // "auto", "gl" or "software"; empty: the default (the window auto, headless software, so
    // screenshots stay the same wherever they are taken unless GL is asked for).
    std::string renderer;
    unsigned long maxFrames = 0;
    bool scriptGiven = false;  // --script was named (the bot and the monkey need none)
    // The bot: seconds of play, and the mode (0, 1) and difficulty (0..2) it chooses.
    std::optional<double> autoplaySeconds;
    int autoplayMode = 1, autoplayType = 1;
    std::string autoplayInput = "taps";  // taps, keys or pad
    // The monkey: random events, and the seed that replays them.
    std::optional<unsigned long> monkeyEvents;
    unsigned long monkeySeed = 1;

    // nullopt and a message in `error` for flags that make no sense, and for any argument
    // holding a control byte.
    static std::optional<CommandLine> parse(int argc, char** argv, std::string& error);
    static const char* usage();
    // "grillvane VERSION", the line --version prints.
    static std::string versionLine();
    // res/ beside the executable (a build), else where the install put it; empty when neither exists.
    static std::string findResources();
};
