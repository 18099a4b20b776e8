#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "gv/Touch.h"

// Writes what the player does in the window as an automation script that the headless runner
// replays exactly: first the `date` and `seed` the run started with, then `frames N` for the
// frames that passed between two events, each event (`down`/`move`/`up X Y`, `back`,
// `key NAME`, `pad BUTTON`, `background`, `foreground`), and at the end the remaining frames and a `dump`. Frames are
// the Director's frame count, of which the replay's `launch` runs the first.
// Every line is flushed as it is written, so a recording survives a crash up to that point.
class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Opens (replaces) the file and writes the header; false with errno set when it cannot.
    bool open(const std::string& path, std::time_t start, long seed);
    bool isOpen() const { return file_ != nullptr; }
    // frame: the Director's frame count when the event reached the game. A cancelled touch
    // is written as `up`: the script has no word for it, and the window cancels none.
    void touch(gv::TouchPhase phase, float x, float y, std::uint64_t frame);
    void back(std::uint64_t frame);
    void key(const std::string& name, bool shift, std::uint64_t frame);
    void pad(const std::string& button, std::uint64_t frame);
    void lifecycle(bool background, std::uint64_t frame);
    // Writes the frames up to `frame` and the final dump, then closes the file.
    void finish(std::uint64_t frame);

    // "YYYY-MM-DD HH:MM:SS" in local time, as `date` reads it.
    static std::string dateText(std::time_t t);
    // The shortest text that reads back as the same float.
    static std::string number(float v);

private:
    void catchUp(std::uint64_t frame);
    void line(const std::string& text);
    std::FILE* file_ = nullptr;
    std::uint64_t frame_ = 0;
};
