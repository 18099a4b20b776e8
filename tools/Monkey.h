#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "LedgerAudit.h"
#include "gv/Touch.h"

class GameSession;

// The monkey: a fixed number of random events (taps anywhere and on whatever is drawn,
// swipes, back keys, trips to the background and back, waits, and now and then a few seconds
// of the bot so real shifts get played) across every screen, drawn from its own generator
// with a fixed seed, so a run can be replayed:
//   grillvane --headless --data-dir DIR --monkey 100000 --seed 7
// After every shift and at the end it checks the books (LedgerAudit). The seed is printed at
// the start and with any fault.
class Monkey {
public:
    struct Options {
        std::uint64_t events = 0;
        std::uint64_t seed = 1;
    };
    // Trips to the background and back go through the run's session, as the host's do.
    Monkey(Options options, GameSession& session);
    // Runs the events on the launched game. Returns 0, or 1 after printing one line on stderr
    // naming the seed, the event and what is wrong with the books.
    int run();

private:
    void step();
    void frames(unsigned n);
    void touch(gv::TouchPhase phase, float x, float y);
    bool anyPoint(float& x, float& y);
    std::string checkBooks(const char* when);
    unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    Options options_;
    GameSession& session_;
    std::mt19937_64 random_;
    LedgerAudit audit_;
    std::uint64_t event_ = 0;
    unsigned floor_ = 0;  // the serial of the floor on screen, 0 for none
    bool floorOver_ = false;
    bool background_ = false;
};
