#include "gv/Menu.h"

#include "gv/Director.h"
#include "gv/TapTargets.h"

namespace gv {

Menu* Menu::create() { return makeAuto<Menu>(); }

Menu::~Menu() {
    if (pressed_) pressed_->release();
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // Items are placed in design space: the menu sits at the origin and fills the window.
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    registerTargetedTouch(kHandlerPriority, true);
}

void Menu::onExit() {
    if (pressed_) {
        MenuItem* item = pressed_;
        pressed_ = nullptr;
        item->unselected();
        item->release();
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* t) const {
    const Vec2 p = convertToNodeSpace(t->getLocation());
    const auto& children = getChildren();
    // Topmost first: the last drawn item wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

void Menu::declareTapTargets(TapTargets& targets) {
    if (!enabled_) return;
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled()) targets.add(item, item->rect());
    }
}

bool Menu::onTouchBegan(Touch* t) {
    if (pressed_ || !enabled_) return false;
    // A menu inside a hidden parent is not on screen and takes no touches.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    item->retain();
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* t) {
    if (!pressed_) return;
    const bool onItem = itemForTouch(t) == pressed_;
    if (onItem && !pressed_->isSelected()) pressed_->selected();
    if (!onItem && pressed_->isSelected()) pressed_->unselected();
}

void Menu::onTouchEnded(Touch* t) {
    if (!pressed_) return;
    RefPtr<Menu> self(this);  // the item's callback may remove the menu
    MenuItem* item = pressed_;
    pressed_ = nullptr;
    const bool onItem = itemForTouch(t) == item;
    item->unselected();
    if (onItem) item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch*) {
    if (!pressed_) return;
    MenuItem* item = pressed_;
    pressed_ = nullptr;
    item->unselected();
    item->release();
}

}  // namespace gv
