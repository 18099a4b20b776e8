#pragma once
#include <functional>

#include "Command.h"
#include "gv/Geometry.h"
#include "gv/Touch.h"

// The touch, back-key, key and pad commands of a script, given to the game as a finger, a
// keyboard or a pad would (the keys and the pad through the Director, as the window and the
// page give theirs): every host that runs scripts plays them through here, so a swipe is the
// same everywhere.
class TouchInput {
public:
    static constexpr unsigned kSwipeSteps = 6;  // moves of a swipe, one frame apart
    static constexpr int kFinger = 0;  // a script plays one finger
    using Advance = std::function<void(unsigned frames)>;
    // One touch phase of the finger at a design point.
    using Finger = std::function<void(gv::TouchPhase phase, gv::Vec2 at)>;

    // Plays a tap, down, move, up, swipe, back, key or pad command, advancing the game with `advance`
    // between a swipe's moves; false (nothing done) for any other command.
    static bool play(const Command& command, const Advance& advance);
    // A swipe as every player of touches makes it (a script, the bot, the monkey): down at
    // `from`, kSwipeSteps moves one frame apart ending at `to`, up there.
    static void swipe(gv::Vec2 from, gv::Vec2 to, const Finger& finger, const Advance& advance);
};
