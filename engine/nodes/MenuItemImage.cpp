/*
 * A menu item shown by up to two child sprites, with one of them visible at a time. init needs the
 * normal picture, which also sets the item's content size, and adds the pressed one hidden;
 * selected and unselected then swap the two.
 */
#include "gv/Menu.h"

namespace gv {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, MenuCallback cb) {
    auto* item = new MenuItemImage();
    if (item->init(normal, selected, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, MenuCallback cb) {
    if (!Node::init()) return false;
    normal_ = Sprite::create(normal);
    if (!normal_) return false;
    setCallback(std::move(cb));
    // With anchor and position at zero the picture's lower left corner sits on the item's origin,
    // so it covers the content box set below.
    normal_->setAnchorPoint({0, 0});
    normal_->setPosition(0, 0);
    addChild(normal_);
    setContentSize(normal_->getContentSize());
    // A missing pressed picture leaves the item working with its normal one.
    if (!selected.empty() && (selectedImg_ = Sprite::create(selected))) {
        selectedImg_->setAnchorPoint({0, 0});
        selectedImg_->setPosition(0, 0);
        selectedImg_->setVisible(false);
        addChild(selectedImg_);
    }
    return true;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    // Without a pressed picture the normal one must stay visible, or the item would vanish while
    // pressed.
    if (selectedImg_) {
        normal_->setVisible(false);
        selectedImg_->setVisible(true);
    }
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    if (selectedImg_) {
        normal_->setVisible(true);
        selectedImg_->setVisible(false);
    }
}

std::string MenuItemImage::imageName() const { return normal_ ? normal_->imageName() : std::string(); }

}  // namespace gv
