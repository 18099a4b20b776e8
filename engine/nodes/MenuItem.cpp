#include "gv/Menu.h"

namespace gv {

MenuItem::~MenuItem() = default;

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or replace its own callback: both stay alive here.
    RefPtr<MenuItem> self(this);
    MenuCallback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

}  // namespace gv
