#pragma once
#include "gv/Geometry.h"

namespace gv {

class Node;

// One thing on the running screen that a tap reaches, as the screen declares it beside its
// hit areas (a menu's items the engine finds by itself): where the focus stands when the player
// walks to it by keys or a pad, and where a press of it lands (the centre of its box).
struct TapTarget {
    Node* node = nullptr;  // what holds the focus; several targets may share one (see part)
    int part = 0;          // tells the targets of one node apart
    Rect box;              // the hit area, in design space
    // A press is a swipe this long from the centre (a steak turned over); zero: a tap.
    Vec2 swipe;
    // The key that puts the focus here (a key name the bindings hold), or nullptr.
    const char* shortcut = nullptr;
    bool pause = false;  // the screen's pause button, which a pad's Start presses

    Vec2 centre() const { return {box.midX(), box.midY()}; }
};

}  // namespace gv
