/*
 * Turns input commands into calls on the Director. A tap is down and up within one frame; only a
 * swipe takes game time, which it requests through advance. Other kinds of command are left alone
 * and answered with false.
 */
#include "TouchInput.h"

#include "gv/Director.h"

bool TouchInput::play(const Command& command, const Advance& advance) {
    using K = Command::Kind;
    using gv::TouchPhase;
    gv::Director& director = gv::Director::instance();
    const gv::Vec2 at{command.x1, command.y1};
    switch (command.kind) {
    case K::Tap:
        director.touch(TouchPhase::Began, kFinger, at);
        director.touch(TouchPhase::Ended, kFinger, at);
        return true;
    case K::Down: director.touch(TouchPhase::Began, kFinger, at); return true;
    case K::Move: director.touch(TouchPhase::Moved, kFinger, at); return true;
    case K::Up: director.touch(TouchPhase::Ended, kFinger, at); return true;
    case K::Swipe:
        swipe(at, {command.x2, command.y2},
              [&director](TouchPhase phase, gv::Vec2 p) { director.touch(phase, kFinger, p); }, advance);
        return true;
    case K::Back: director.backKey(); return true;
    case K::Key: director.key(command.name, command.shift); return true;
    // The name must be one padButton knows, as the parser's stored names are, because the result
    // is dereferenced directly.
    case K::Pad: director.padButton(*gv::InputBindings::padButton(command.name)); return true;
    default: return false;
    }
}

void TouchInput::swipe(gv::Vec2 from, gv::Vec2 to, const Finger& finger, const Advance& advance) {
    using gv::TouchPhase;
    finger(TouchPhase::Began, from);
    for (unsigned step = 1; step <= kSwipeSteps; ++step) {
        advance(1);
        // From x 100 to x 400 the moves land on 150, 200 and so on up to 400; the release follows
        // in the last move's frame.
        const float f = static_cast<float>(step) / static_cast<float>(kSwipeSteps);
        finger(TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    finger(TouchPhase::Ended, to);
}
