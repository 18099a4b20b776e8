#pragma once
#include <optional>

#include "gv/Size.h"
#include "gv/Vec2.h"

namespace gv {

// Where the game's picture sits in a window of any size: the largest rectangle of the game's
// shape that fits, centred on whole pixels, with plain bands on the two other sides. Window
// points on the game map to design points (origin bottom-left, y up); points on a band to none.
class SdlWindowLetterbox {
public:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top-left
        bool operator==(const PixelRect&) const = default;
    };

    SdlWindowLetterbox(Size design, int windowWidth, int windowHeight);
    const PixelRect& game() const { return game_; }
    // The design point under a window pixel position, or none on a band or outside.
    std::optional<Vec2> toDesign(Vec2 windowPoint) const;
    // The same point, moved onto the nearest edge of the game when it lies on a band (for a
    // touch that started on the game and was dragged off it: it still has to end).
    Vec2 toDesignClamped(Vec2 windowPoint) const;
    // The whole factor when the game is shown at exactly k times its design size, else 0.
    int wholeScale() const;

private:
    Size design_;
    PixelRect game_;
};

}  // namespace gv
