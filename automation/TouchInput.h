#pragma once
#include <functional>

#include "Command.h"

// The touch and back-key commands of a script, given to the game as a finger would: every
// host that runs scripts plays them through here, so a swipe is the same everywhere.
class TouchInput {
public:
    static constexpr unsigned kSwipeSteps = 6;  // moves of a swipe, one frame apart
    static constexpr int kFinger = 0;  // a script plays one finger
    using Advance = std::function<void(unsigned frames)>;

    // Plays a tap, down, move, up, swipe or back command, advancing the game with `advance`
    // between a swipe's moves; false (nothing done) for any other command.
    static bool play(const Command& command, const Advance& advance);
};
