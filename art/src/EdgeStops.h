#pragma once
// The colours along a picture's four edges, for the bands a screen shows beside the game: the
// engine continues a backdrop's edges past the design box with them, so it never has to read a
// picture's pixels back once they are uploaded.
#include <array>
#include <string>
#include <vector>

#include "Canvas.h"

namespace gvart {

struct EdgeStops {
    // In the order pictures.json names them: the left and right columns from the top down, the
    // top and bottom rows from the left.
    static constexpr std::array<const char*, 4> kEdgeNames{"left", "right", "top", "bottom"};
    // Design units an edge's stretches are long, about: a stop is one stretch's mean colour.
    static constexpr int kStretch = 20;

    // "#rrggbb" a stop; an edge with any pixel below full alpha has none (a figure, a button:
    // nothing a band could continue).
    std::array<std::vector<std::string>, 4> edges;

    bool empty() const;
    static EdgeStops measure(const Canvas& canvas);
};

}  // namespace gvart
