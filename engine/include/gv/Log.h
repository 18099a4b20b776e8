#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace gv {

// The engine log: one line per call, written to stderr and kept for the automation dump.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, for faults that would otherwise repeat at every use (a missing picture or sound):
// a line already written through logOnce is not written again in this run.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Hosts that never dump (the window, the phone) would otherwise keep every line for ever:
    // between two takes only the newest lines are kept, and the take says how many went.
    static constexpr std::size_t kKeptLines = 1000;

    static Log& instance();
    void write(const std::string& line);
    // Writes the line unless it was written through here before (logOnce).
    void writeOnce(const std::string& line);
    // Lines since the last take, oldest first; when some were dropped the first line says
    // "log: N earlier lines dropped".
    std::vector<std::string> take();
    void setEcho(bool toStderr) { echo_ = toStderr; }

private:
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
    bool echo_ = true;
    std::unordered_set<std::string> saidOnce_;
};

}  // namespace gv
