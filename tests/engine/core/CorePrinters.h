/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they must stay in the
 * namespace of their types.
 */
#pragma once
// Readable failure messages for the engine's value types.
#include <ostream>

#include "gv/Geometry.h"

namespace gv {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.origin.x << ", " << r.origin.y << " " << r.size.width << " x " << r.size.height << "]";
}
// Unary plus promotes each channel to int, so it prints as a number, not a character.
inline void PrintTo(const Color3B& c, std::ostream* os) { *os << "rgb(" << +c.r << ", " << +c.g << ", " << +c.b << ")"; }
}  // namespace gv
