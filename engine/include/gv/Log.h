#pragma once
#include <string>
#include <vector>

namespace gv {

// The engine log: one line per call, written to stderr and kept for the automation dump.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, for faults that would otherwise repeat at every use (a missing picture or sound):
// a line already written through logOnce is not written again in this process.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    static Log& instance();
    void write(const std::string& line);
    std::vector<std::string> take();  // lines since the last take
    void setEcho(bool toStderr) { echo_ = toStderr; }

private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

}  // namespace gv
