#pragma once
#include <string>

#include "gv/Geometry.h"

namespace gv {
class Node;
class Sprite;
}  // namespace gv

// The clear cues a player may turn on in the settings, for those who cannot tell the food's
// colours apart: a mark on food on the heat for its doneness (a shape and symbol of its own for
// each), and an outline over each selection marker. Each is a picture of its own, a child of
// what it marks, so it moves, turns and goes with it. With the setting off nothing of them is
// made and every screen stays as it is drawn without them.
class ClearCues {
public:
    enum class Doneness { Raw, Cooked, Burnt };
    static constexpr int kMarkTag = 90;     // the mark among its item's children
    static constexpr int kOutlineTag = 91;  // the outline among its marker's children

    // The player's setting, read each time a mark or an outline would be made.
    static bool on();
    static const char* markPicture(Doneness d);
    // Shows the mark of `d` on `item`, centred on `at` in the item's space, in place of the one
    // it had; nothing while the setting is off.
    static void mark(gv::Node* item, Doneness d, gv::Vec2 at, int z = 0);
    // The outline of a selection marker's picture; nullptr for a picture that has none.
    static const char* outlinePicture(const std::string& marker);
    // Lays the outline of its picture over the marker; nothing while the setting is off.
    static void outline(gv::Sprite* marker);
    // Takes it off again (a station button no longer lit).
    static void removeOutline(gv::Node* marker);
};
