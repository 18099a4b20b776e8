/*
 * Plays one command as touches with id 0 or as the back key, and returns false for any other kind
 * so that the caller can deal with it. Only a swipe calls advance, once before each of its moves;
 * the others are delivered at once.
 */
#include "TouchInput.h"

#include "gv/Director.h"

bool TouchInput::play(const Command& command, const Advance& advance) {
    using K = Command::Kind;
    gv::Director& director = gv::Director::instance();
    switch (command.kind) {
    case K::Tap:
        director.touchBegan(0, {command.x1, command.y1});
        director.touchEnded(0, {command.x1, command.y1});
        return true;
    case K::Down: director.touchBegan(0, {command.x1, command.y1}); return true;
    case K::Move: director.touchMoved(0, {command.x1, command.y1}); return true;
    case K::Up: director.touchEnded(0, {command.x1, command.y1}); return true;
    case K::Swipe:
        director.touchBegan(0, {command.x1, command.y1});
        for (unsigned step = 1; step <= kSwipeSteps; ++step) {
            advance(1);
            // Steps count from 1, so f ends at 1: going from x 100 to 200, f = 0.5 gives 150 and
            // the last move reaches 200.
            const float f = static_cast<float>(step) / static_cast<float>(kSwipeSteps);
            director.touchMoved(0, {command.x1 + (command.x2 - command.x1) * f, command.y1 + (command.y2 - command.y1) * f});
        }
        director.touchEnded(0, {command.x2, command.y2});
        return true;
    case K::Back: director.backKey(); return true;
    default: return false;
    }
}
