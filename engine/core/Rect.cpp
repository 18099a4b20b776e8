#include "gv/Rect.h"

namespace gv {

// Edges count as touching, as containsPoint counts its edges.
bool Rect::intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

}  // namespace gv
