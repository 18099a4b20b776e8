#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "gv/Geometry.h"
#include "gv/InputBindings.h"
#include "gv/RefPtr.h"
#include "gv/TapTarget.h"

namespace gv {

class Node;
class Renderer;
class TapTargets;

// Keys and a pad's buttons on every screen, through the run's InputBindings: one tap target
// of the running screen holds the focus, the keys walk it from target to target, and a press
// taps the focused target at its centre through the same path a finger takes (down, then up),
// so what follows is what a tap does. A ring around the focused box is drawn over the scene
// once a key or button that moves or presses was used, until a finger or the mouse comes
// down; without that nothing is drawn and nothing changes. The first such key while no ring
// is shown only shows it (on the first target in reading order when nothing had the focus).
class FocusInput {
public:
    FocusInput();
    ~FocusInput();
    static constexpr int kFinger = -1;  // the touch id of a press (real fingers count from 0)
    // A held key taps at most this often (frames apart), as fast as a player taps.
    static constexpr unsigned kHeldPressFrames = 12;
    // A stick counts as pushed past this, and as let go again below kStickRest.
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRest = 0.3f;
    // The ring, in the output's pixels at one design point a pixel (thicker on a finer output).
    static constexpr float kRingWidth = 3;
    static constexpr float kRingGap = 1;
    static constexpr float kRingEdge = 1;  // the dark edge that keeps it seen on light pictures
    static constexpr Color3B kRingColour{255, 196, 0};
    static constexpr Color3B kRingEdgeColour{40, 24, 8};

    // A key by its name (InputBindings::keyName); `repeat` when it is held down. False when
    // it did nothing: the bindings give it nothing to do, or it is held and waits its turn.
    bool key(std::string_view name, bool shift, bool repeat = false);
    bool pad(PadButton button);
    // The left stick, each axis -1 to 1 (y up): pushed past kStickPush it moves the focus once
    // that way (as that button of the d-pad, which it returns), again only after it came back
    // to rest.
    std::optional<PadButton> stick(float x, float y);

    // Once a frame: the focus follows the screen. A focused target that is gone hands the focus
    // to the target nearest where it stood.
    void follow();
    // A finger or the mouse came down: the ring goes until the next key.
    void touchCameDown() { ringShown_ = false; }
    bool ringShown() const { return ringShown_ && held_.onScreen; }
    // The node holding the focus while the ring is shown, else nullptr.
    const Node* focusNode() const { return ringShown() ? held_.node.get() : nullptr; }
    std::optional<TapTarget> focused() const;
    // Over the scene, at the output's pixels.
    void drawRing(Renderer& renderer, Size design) const;
    // The end of the run: nothing is held any longer.
    void clear();

private:
    bool act(const InputBindings::Binding& binding, std::string_view name, bool repeat);
    // The index of the focused target among `targets`, moving the focus when it is gone.
    std::size_t resolve(const TapTargets& targets);
    void hold(const TapTargets& targets, std::size_t index);
    void press(const TapTarget& target);

    struct Held {
        RefPtr<Node> node;  // kept so that a node freed and another made at its address never passes for it
        int part = 0;
        TapTarget target;   // as it was last seen
        bool onScreen = false;  // among the screen's targets when last looked for
    };
    Held held_;
    bool ringShown_ = false;
    std::uint64_t lastPressFrame_ = 0;
    bool pressedOnce_ = false;
    std::optional<PadButton> stickHeld_;
};

}  // namespace gv
