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
        director.touch(TouchPhase::Began, kFinger, at);
        for (unsigned step = 1; step <= kSwipeSteps; ++step) {
            advance(1);
            const float f = static_cast<float>(step) / static_cast<float>(kSwipeSteps);
            director.touch(TouchPhase::Moved, kFinger,
                           {command.x1 + (command.x2 - command.x1) * f, command.y1 + (command.y2 - command.y1) * f});
        }
        director.touch(TouchPhase::Ended, kFinger, {command.x2, command.y2});
        return true;
    case K::Back: director.backKey(); return true;
    default: return false;
    }
}
