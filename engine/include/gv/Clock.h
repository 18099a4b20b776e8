#pragma once
#include <ctime>

namespace gv {

// The game's clock: time(), localtime() and mktime() of the C library, with a settable time for
// tests and the automation runner. When set, the clock advances with the game's frames
// (Director ticks), so a scripted shift crosses midnight as a real one would.
class Clock {
public:
    static Clock& instance();
    std::time_t now() const;                 // like time(NULL)
    std::tm localNow() const;                // like *localtime(&now)
    static std::tm localTime(std::time_t t); // thread-safe localtime
    static std::time_t makeTime(std::tm tm); // mktime
    void setNow(std::time_t t);              // fixes the clock at t (then advanced by frames)
    void useSystemTime();
    bool isSet() const { return set_; }
    void advanceFrames(unsigned frames);     // called by the Director each tick

private:
    bool set_ = false;
    std::time_t base_ = 0;
    unsigned long long frames_ = 0;
};

}  // namespace gv
