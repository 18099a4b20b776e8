/*
 * Lets keys, pad buttons and the stick work a scene by moving a focus over its tap targets and
 * sending touches through Director::touch. key and pad look up a binding and hand it to act; stick
 * goes through pad. act lists the running scene's targets afresh when it needs them, and resolve
 * finds the held one in that list. Director::tick calls follow so the focus keeps up with the
 * scene, and drawRing works from the stored copy of the target.
 */
#include "gv/FocusInput.h"

#include <algorithm>
#include <cmath>

#include "gv/Director.h"
#include "gv/Node.h"
#include "gv/Renderer.h"
#include "gv/TapTargets.h"

namespace gv {

namespace {

// Right is the default, so only the four direction actions may be passed in.
Vec2 directionOf(InputBindings::Action action) {
    using A = InputBindings::Action;
    switch (action) {
    case A::Up: return {0, 1};
    case A::Down: return {0, -1};
    case A::Left: return {-1, 0};
    default: return {1, 0};
    }
}

// A frame of thickness `width` inside the rectangle (l, b)-(r, t), all in the output's pixels.
void frame(Renderer& renderer, float l, float b, float r, float t, float width, float sx, float sy, Color3B colour) {
    const Affine none;
    // The side bars fill just the height left between the other two: 40 pixels with width 5 leaves
    // 30. At zero or less those two already cover the rectangle.
    const float h = t - b - 2 * width;
    renderer.fillRect({l / sx, b / sy, (r - l) / sx, width / sy}, none, colour, 255);
    renderer.fillRect({l / sx, (t - width) / sy, (r - l) / sx, width / sy}, none, colour, 255);
    if (h <= 0) return;
    renderer.fillRect({l / sx, (b + width) / sy, width / sx, h / sy}, none, colour, 255);
    renderer.fillRect({(r - width) / sx, (b + width) / sy, width / sx, h / sy}, none, colour, 255);
}

}  // namespace

FocusInput::FocusInput() = default;
FocusInput::~FocusInput() = default;

bool FocusInput::key(std::string_view name, bool shift, bool repeat) {
    const std::optional<std::string> key = InputBindings::keyName(name);
    if (!key) return false;
    const InputBindings::Binding* binding = Director::instance().inputBindings().forKey(*key, shift);
    return binding && act(*binding, *key, repeat);
}

bool FocusInput::pad(PadButton button) {
    const InputBindings::Binding* binding = Director::instance().inputBindings().forPad(button);
    return binding && act(*binding, {}, false);
}

// One push gives one step: both axes must fall below kStickRest before another counts, so rolling
// from right to up without resting adds nothing.
std::optional<PadButton> FocusInput::stick(float x, float y) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (std::max(ax, ay) < kStickRest) {
        stickHeld_.reset();
        return std::nullopt;
    }
    if (stickHeld_ || std::max(ax, ay) < kStickPush) return std::nullopt;
    // The longer axis wins and a tie goes to the vertical one: (1, 1) is Up.
    const PadButton way = ax > ay ? (x > 0 ? PadButton::Right : PadButton::Left) : (y > 0 ? PadButton::Up : PadButton::Down);
    stickHeld_ = way;
    pad(way);
    return way;
}

bool FocusInput::act(const InputBindings::Binding& binding, std::string_view name, bool repeat) {
    using A = InputBindings::Action;
    Director& director = Director::instance();
    if (binding.action == A::Back || binding.action == A::Pause) {
        if (repeat) return false;  // one back key a press, however long it is held
        if (binding.action == A::Pause) {
            const TapTargets targets = TapTargets::ofRunningScene();
            if (const std::size_t button = targets.pauseButton(); button != TapTargets::npos) {
                press(targets[button]);
                return true;
            }
        }
        director.backKey();
        return true;
    }
    const TapTargets targets = TapTargets::ofRunningScene();
    if (binding.action == A::Shortcut) {
        // A shortcut moves the focus without tapping, and the key counts as used even when no
        // target has it.
        if (const std::size_t at = targets.withShortcut(name); at != TapTargets::npos) {
            hold(targets, at);
            ringShown_ = true;
        }
        return true;
    }
    // Runs before the empty check so that held_ is marked off screen when the scene has no
    // targets.
    std::size_t at = resolve(targets);
    if (targets.empty()) return true;
    // While no ring shows, the first key only brings it up; even Press taps nothing yet.
    if (!ringShown() || at == TapTargets::npos) {
        if (at == TapTargets::npos) {
            const std::vector<std::size_t> order = targets.readingOrder();
            at = binding.action == A::Previous ? order.back() : order.front();
        }
        hold(targets, at);
        ringShown_ = true;
        return true;
    }
    switch (binding.action) {
    case A::Next:
    case A::Previous: {
        const std::vector<std::size_t> order = targets.readingOrder();
        const std::size_t n = order.size();
        const std::size_t pos = static_cast<std::size_t>(std::find(order.begin(), order.end(), at) - order.begin());
        // Wraps at both ends. Adding n first keeps the unsigned value from going below zero: with
        // n = 5, position 0 steps back to (0 + 5 - 1) % 5 = 4.
        hold(targets, order[binding.action == A::Next ? (pos + 1) % n : (pos + n - 1) % n]);
        break;
    }
    case A::Up:
    case A::Down:
    case A::Left:
    case A::Right:
        if (const std::size_t next = targets.inDirection(at, directionOf(binding.action)); next != TapTargets::npos)
            hold(targets, next);
        break;
    case A::Press: {
        const std::uint64_t frame = director.getTotalFrames();
        // Only repeats of a held key are slowed down; a fresh press goes through at once.
        // pressedOnce_ guards lastPressFrame_, which means nothing before the first press.
        if (repeat && pressedOnce_ && frame - lastPressFrame_ < kHeldPressFrames) return false;
        pressedOnce_ = true;
        lastPressFrame_ = frame;
        press(targets[at]);
        follow();  // what the tap changed
        break;
    }
    default: break;
    }
    return true;
}

// Plays a whole touch within one call. With centre (100, 50) and swipe (80, 0) it moves to (140,
// 50), then (180, 50), and lifts there. If input is blocked, Began is not followed and the later
// phases find no finger.
void FocusInput::press(const TapTarget& target) {
    Director& director = Director::instance();
    const Vec2 at = target.centre();
    director.touch(TouchPhase::Began, kFinger, at);
    if (target.swipe == Vec2{}) {
        director.touch(TouchPhase::Ended, kFinger, at);
        return;
    }
    director.touch(TouchPhase::Moved, kFinger, at + target.swipe * 0.5f);
    director.touch(TouchPhase::Moved, kFinger, at + target.swipe);
    director.touch(TouchPhase::Ended, kFinger, at + target.swipe);
}

void FocusInput::follow() {
    if (!held_.node) return;
    resolve(TapTargets::ofRunningScene());
}

// Tries the same node and part first, then the target nearest the last known centre, as when a
// screen was rebuilt. Holding the result again refreshes the stored box, so the ring follows a
// moving target.
std::size_t FocusInput::resolve(const TapTargets& targets) {
    if (!held_.node) return TapTargets::npos;
    std::size_t at = targets.find(held_.node.get(), held_.part);
    if (at == TapTargets::npos) at = targets.nearestTo(held_.target.centre());
    if (at == TapTargets::npos) {
        held_.onScreen = false;  // nothing to hold now; the place is kept for when there is
        return at;
    }
    hold(targets, at);
    return at;
}

// The index must be valid for this list; npos has to be ruled out by the caller.
void FocusInput::hold(const TapTargets& targets, std::size_t index) {
    const TapTarget& target = targets[index];
    held_.node = target.node;
    held_.part = target.part;
    held_.target = target;
    held_.onScreen = true;
}

std::optional<TapTarget> FocusInput::focused() const {
    if (!held_.onScreen) return std::nullopt;
    return held_.target;
}

void FocusInput::drawRing(Renderer& renderer, Size design) const {
    if (!ringShown() || design.width <= 0 || design.height <= 0) return;
    const Size out = renderer.targetSize();
    const float sx = out.width / design.width, sy = out.height / design.height;
    const float gap = std::round(kRingGap * sx);
    const float width = std::max(1.0f, std::round(kRingWidth * sx));
    const float edge = std::max(1.0f, std::round(kRingEdge * sx));
    // The gap runs from the box to the coloured band, and the inner edge lies within it. With gap
    // 4, width 3 and edge 1, reach is 8 and the colour covers pixels 4 to 7 from the box.
    const float reach = gap + width + edge;  // how far the ring reaches out from the box
    const Rect& box = held_.target.box;
    // Whole pixels, kept on the output so that a box at the screen's edge still shows its ring.
    const float l = std::max(std::floor(box.minX() * sx) - reach, 0.0f);
    const float b = std::max(std::floor(box.minY() * sy) - reach, 0.0f);
    const float r = std::min(std::ceil(box.maxX() * sx) + reach, std::round(out.width));
    const float t = std::min(std::ceil(box.maxY() * sy) + reach, std::round(out.height));
    // The edge colour goes first, wider by one edge on each side; the ring drawn over its middle
    // leaves a border inside and out.
    frame(renderer, l, b, r, t, width + 2 * edge, sx, sy, kRingEdgeColour);
    frame(renderer, l + edge, b + edge, r - edge, t - edge, width, sx, sy, kRingColour);
}

// Must run while the director still works, because a node that goes away calls its scheduler and
// action manager.
void FocusInput::clear() {
    held_ = Held{};
    ringShown_ = false;
    stickHeld_.reset();
    pressedOnce_ = false;
}

}  // namespace gv
