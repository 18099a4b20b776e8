#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "gv/Color3B.h"

namespace gv {

// Colours along the four edges of a rectangle, each edge as stops of even stretches: the
// left and right edges' from the top down, the top and bottom edges' from the left. A picture
// of the art has them for its edges where they are opaque (the art step lists them); the
// bands beside the game have them for the design box's edges, continued outwards.
struct EdgeColours {
    enum Edge : std::size_t { kLeft, kRight, kTop, kBottom };
    static constexpr std::size_t kEdges = 4;

    std::array<std::vector<Color3B>, kEdges> stops;

    bool has(Edge edge) const { return !stops[edge].empty(); }
    bool empty() const { return !has(kLeft) && !has(kRight) && !has(kTop) && !has(kBottom); }
    // The colour at `t` along the edge (0 at its top or left end, 1 at the other): each stop
    // stands at the middle of its stretch, between two the colour is blended, beyond the
    // first and last it is theirs. Black on an edge without stops.
    Color3B at(Edge edge, float t) const;
    // Where along its edge (0 to 1) stop `i` of `count` stands.
    static float stopPlace(std::size_t i, std::size_t count) {
        return (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    }
    bool operator==(const EdgeColours&) const = default;
};

}  // namespace gv
