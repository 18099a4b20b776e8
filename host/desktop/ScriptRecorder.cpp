/*
 * Turns timed input events into script lines. Each event method first calls catchUp(), which
 * writes the frames passed since the previous event, then writes its own line. open() must come
 * first and finish() last; outside that span line() drops what it is given.
 */
#include "ScriptRecorder.h"

#include <algorithm>
#include <charconv>

#include "ScriptSession.h"
#include "gv/Clock.h"

ScriptRecorder::~ScriptRecorder() {
    if (file_) std::fclose(file_);
}

bool ScriptRecorder::open(const std::string& path, std::time_t start, long seed) {
    // A recording still open is closed as it stands, without the final dump that finish() writes.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    // The replay's launch runs the first frame itself.
    frame_ = ScriptSession::kLaunchFrames;
    line("# Grillvane recording: replay with  grillvane --headless --data-dir DIR --script " + path);
    line("date " + dateText(start));
    line("seed " + std::to_string(seed));
    line("launch");
    return true;
}

void ScriptRecorder::touch(gv::TouchPhase phase, float x, float y, std::uint64_t frame) {
    catchUp(frame);
    const char* word = phase == gv::TouchPhase::Began ? "down" : phase == gv::TouchPhase::Moved ? "move" : "up";
    line(std::string(word) + " " + number(x) + " " + number(y));
}

void ScriptRecorder::back(std::uint64_t frame) {
    catchUp(frame);
    line("back");
}

void ScriptRecorder::key(const std::string& name, bool shift, std::uint64_t frame) {
    catchUp(frame);
    line("key " + std::string(shift ? "shift+" : "") + name);
}

void ScriptRecorder::pad(const std::string& button, std::uint64_t frame) {
    catchUp(frame);
    line("pad " + button);
}

void ScriptRecorder::lifecycle(bool background, std::uint64_t frame) {
    catchUp(frame);
    line(background ? "background" : "foreground");
}

void ScriptRecorder::finish(std::uint64_t frame) {
    // A second finish(), or one without an open file, writes nothing.
    if (!file_) return;
    catchUp(frame);
    line("dump");
    std::fclose(file_);
    file_ = nullptr;
}

std::string ScriptRecorder::dateText(std::time_t t) {
    std::tm tm = gv::Clock::localTime(t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// to_chars without a format picks the fewest digits that restore the float: 0.1f gives "0.1".
std::string ScriptRecorder::number(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

// With frame_ at 1, an event at frame 61 writes "frames 60", and a second event at 61 writes no
// frames line. A smaller frame number never moves the count back, so the unsigned subtraction
// cannot wrap.
void ScriptRecorder::catchUp(std::uint64_t frame) {
    if (frame > frame_) line("frames " + std::to_string(frame - frame_));
    frame_ = std::max(frame_, frame);
}

void ScriptRecorder::line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}
