#pragma once
#include "gv/Rect.h"
#include "gv/Vec2.h"

namespace gv {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine concat(const Affine& parent) const;  // this, then parent
    Affine inverse() const;
    // The upright box that holds `box` once transformed (its four corners').
    Rect bounds(const Rect& box) const;
};

}  // namespace gv
