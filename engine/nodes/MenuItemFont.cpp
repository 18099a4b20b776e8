#include "gv/Menu.h"

namespace gv {
namespace {

constexpr float kInitialDefaultFontSize = 32;

float& defaultSize() {
    static float size = kInitialDefaultFontSize;
    return size;
}

std::string& defaultName() {
    static std::string name = "Arial";
    return name;
}

}  // namespace

MenuItemFont* MenuItemFont::create(const std::string& text, MenuCallback cb) {
    auto* item = new MenuItemFont();
    if (item->init(text, std::move(cb))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemFont::init(const std::string& text, MenuCallback cb) {
    if (!Node::init()) return false;
    label_ = Label::create(text, defaultName(), defaultSize());
    if (!label_) return false;
    setCallback(std::move(cb));
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    setContentSize(label_->getContentSize());
    return true;
}

void MenuItemFont::setDefaultFontSize(float s) { defaultSize() = s; }
float MenuItemFont::defaultFontSize() { return defaultSize(); }
void MenuItemFont::setDefaultFontName(const std::string& n) { defaultName() = n; }
const std::string& MenuItemFont::defaultFontName() { return defaultName(); }

void MenuItemFont::setFontSize(float s) {
    label_->setFontSize(s);
    setContentSize(label_->getContentSize());
}

float MenuItemFont::getFontSize() const { return label_->getFontSize(); }

void MenuItemFont::setColor(const Color3B& c) {
    MenuItem::setColor(c);
    label_->setColor(c);
}

void MenuItemFont::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

std::string MenuItemFont::textValue() const { return label_->getString(); }

}  // namespace gv
