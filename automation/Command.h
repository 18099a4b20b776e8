#pragma once
#include <ctime>
#include <string>

// One line of an automation script, checked and ready to run.
struct Command {
    enum class Kind {
        Date, Seed, Launch, Wait, Frames, Tap, Down, Move, Up, Swipe,
        Back, Key, Pad, Background, Foreground, Dump, Screenshot, Export, Import, Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;             // 1-based line of the script
    std::time_t time = 0;     // date
    long seed = 0;            // seed
    unsigned frames = 0;      // wait (already rounded to frames), frames
    float x1 = 0, y1 = 0;     // tap, down, move, up, swipe start (design points)
    float x2 = 0, y2 = 0;     // swipe end
    std::string path;         // screenshot, export, import
    std::string name;         // key: its name as the bindings have it; pad: the button's
    bool shift = false;       // key: held with Shift
    int scale = 1;            // screenshot: pixels a design point, 1 to 3

    // True for the commands that need the game running (everything but date, seed and quit).
    bool needsLaunch() const { return kind != Kind::Date && kind != Kind::Seed && kind != Kind::Quit; }
};
