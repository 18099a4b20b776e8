/*
 * A pair of floats for points and offsets, whose operators return new values. Equality is exact,
 * so results that differ by rounding compare unequal.
 */
#pragma once

namespace gv {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const;
    // From (1, 1) to (4, 5) the difference is (-3, -4), so the distance is 5.
    float distance(Vec2 o) const { return (*this - o).length(); }
};

}  // namespace gv
