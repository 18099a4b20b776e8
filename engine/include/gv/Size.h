/*
 * A width and height pair, zero by default; equality is exact, without tolerance.
 */
#pragma once

namespace gv {

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace gv
