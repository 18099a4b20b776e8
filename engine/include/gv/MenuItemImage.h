#pragma once
#include <string>

#include "gv/MenuItem.h"
#include "gv/Sprite.h"

namespace gv {

// Normal and selected pictures (the selected one, when given, is shown while pressed).
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, MenuCallback cb);
    bool init(const std::string& normal, const std::string& selected, MenuCallback cb);
    const char* className() const override { return "MenuItemImage"; }
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImg_; }
    std::string imageName() const override;

protected:
    Sprite* normal_ = nullptr;       // child
    Sprite* selectedImg_ = nullptr;  // child, hidden unless pressed
};

}  // namespace gv
