/*
 * Computes a vector's length with hypot, which avoids overflow in intermediate squares.
 */
#include "gv/Vec2.h"

#include <cmath>

namespace gv {

float Vec2::length() const { return std::hypot(x, y); }

}  // namespace gv
