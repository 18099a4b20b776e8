#pragma once
#include <functional>

#include "gv/Node.h"

namespace gv {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

// A pressable item. The menu selects it on touch began and fires it only when the touch ends
// on the same item.
class MenuItem : public Node {
public:
    ~MenuItem() override;
    const char* className() const override { return "MenuItem"; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();  // runs the callback (the item is kept alive meanwhile)
    bool isSelected() const { return selected_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    // Hit area in the item's parent (the menu) space.
    Rect rect() const;

public:
    MenuItem() = default;

protected:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace gv
