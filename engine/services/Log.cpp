#include "gv/Log.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>

namespace gv {

namespace {

std::string formatLine(const char* format, va_list args) {
    char small[512];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs a copy made beforehand.
    va_copy(again, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (needed < 0) {
        // needed leaves out the terminator: 511 characters fit in small, 512 do not.
        line = format;
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(needed));
    } else {
        // One more for the terminator, cut off again afterwards.
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return line;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = formatLine(fmt, args);
    va_end(args);
    Log::instance().write(line);
}

void logOnce(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = formatLine(fmt, args);
    va_end(args);
    Log::instance().writeOnce(line);
}

void Log::writeOnce(const std::string& line) {
    // Compared after formatting, so the same format with other arguments is written again. take
    // does not empty this set.
    if (saidOnce_.insert(line).second) write(line);
}

void Log::write(const std::string& line) {
    // A line is one line: callers that end their format with "\n" get no blank line after it.
    std::string kept = line;
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
    if (echo_) {
        // The line and its end in one write: stderr is unbuffered, so they would be two
        // calls, and another thread's line could come between them.
        std::string shown(kept.c_str());  // up to a NUL, as the line was always shown
        shown.push_back('\n');
        std::fwrite(shown.data(), 1, shown.size(), stderr);
    }
    if (lines_.size() == kKeptLines) {
        lines_.pop_front();
        ++dropped_;
    }
    lines_.push_back(std::move(kept));
}

std::vector<std::string> Log::take() {
    std::vector<std::string> out;
    out.reserve(lines_.size() + 1);
    if (dropped_ > 0) out.push_back("log: " + std::to_string(dropped_) + " earlier lines dropped");
    for (std::string& line : lines_) out.push_back(std::move(line));
    lines_.clear();
    dropped_ = 0;
    return out;
}

}  // namespace gv
