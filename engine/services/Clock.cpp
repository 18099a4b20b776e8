/*
 * Tells the time from the system, or, once setNow is called, from a fixed base that moves only as
 * frames are counted.
 */
#include "gv/Clock.h"

namespace gv {

namespace {
constexpr unsigned long long kFramesPerSecond = 60;
}

std::time_t Clock::now() const {
    if (!set_) return std::time(nullptr);
    // Whole seconds only: 119 frames add 1, 120 add 2.
    return base_ + static_cast<std::time_t>(frames_ / kFramesPerSecond);
}

std::tm Clock::localNow() const { return localTime(now()); }

std::tm Clock::localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

// mktime normalises its argument in place; here that is a copy.
std::time_t Clock::makeTime(std::tm tm) { return std::mktime(&tm); }

void Clock::setNow(std::time_t t) {
    set_ = true;
    base_ = t;
    frames_ = 0;
}

void Clock::useSystemTime() {
    set_ = false;
    frames_ = 0;
}

void Clock::advanceFrames(unsigned frames) { frames_ += frames; }

}  // namespace gv
