/*
 * Combines, inverts and measures 2D affine maps, where x' = a*x + c*y + tx and y' = b*x + d*y +
 * ty. The functions build new values and leave the map they are called on as it was.
 */
#include "gv/Affine.h"

#include <algorithm>
#include <limits>

namespace gv {

// The result applies this map first and `p` second, so a child's map is concatenated with its
// parent's; swapping them gives another map.
Affine Affine::concat(const Affine& p) const {
    Affine r;
    r.a = p.a * a + p.c * b;
    r.b = p.b * a + p.d * b;
    r.c = p.a * c + p.c * d;
    r.d = p.b * c + p.d * d;
    r.tx = p.a * tx + p.c * ty + p.tx;
    r.ty = p.b * tx + p.d * ty + p.ty;
    return r;
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // A node squashed to nothing covers no point: every point maps to NaN, which no
        // rectangle contains.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The shift is undone after the scale: with a = 2, d = 4, tx = 6 and no shear, this gives -24
    // / 8 = -3, and 6 * 0.5 - 3 is 0 again.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect Affine::bounds(const Rect& box) const {
    const Vec2 low = apply(box.origin), high = apply({box.maxX(), box.maxY()});
    if (b == 0 && c == 0) {
        // Neither turned nor sheared: two opposite corners span the box.
        const float minX = std::min(low.x, high.x), minY = std::min(low.y, high.y);
        return {minX, minY, std::max(low.x, high.x) - minX, std::max(low.y, high.y) - minY};
    }
    // Once turned, two corners are not enough: a square turned by 45 degrees has opposite corners
    // on one vertical line, which would give no width.
    const Vec2 corners[4] = {low, apply({box.maxX(), box.minY()}), apply({box.minX(), box.maxY()}), high};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace gv
