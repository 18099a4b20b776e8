/*
 * Axis-aligned rectangle stored as a corner and a size; edges and midpoints are computed from
 * these at each call, so changing either field moves them.
 */
#pragma once
#include "gv/Size.h"
#include "gv/Vec2.h"

namespace gv {

struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges included on all four sides.
    bool containsPoint(Vec2 p) const {
        // Origin (0, 0) with size 10 by 5 contains (10, 5); a negative width contains no point.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersects(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace gv
