#pragma once
#include <functional>
#include <string>

#include "gv/Label.h"
#include "gv/Layer.h"
#include "gv/Sprite.h"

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

// A text item. New items take the default font size (32) and font name ("Arial").
class MenuItemFont : public MenuItem {
public:
    static MenuItemFont* create(const std::string& text, MenuCallback cb);
    bool init(const std::string& text, MenuCallback cb);
    const char* className() const override { return "MenuItemFont"; }
    static void setDefaultFontSize(float s);
    static float defaultFontSize();
    static void setDefaultFontName(const std::string& n);
    static const std::string& defaultFontName();
    void setFontSize(float s);  // changes the content size
    float getFontSize() const;
    void setColor(const Color3B& c) override;
    void setString(const std::string& text);
    Label* getLabel() const { return label_; }
    std::string textValue() const override;

protected:
    Label* label_ = nullptr;  // child
};

// Holds items; a targeted touch handler at priority -128 that swallows what it claims.
// Placed at (0, 0) items use their own positions in design space.
class Menu : public Layer {
public:
    static Menu* create();
    ~Menu() override;
    bool init() override;
    const char* className() const override { return "Menu"; }
    void onEnter() override;
    void onExit() override;  // a press still held is dropped without firing
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;
    static constexpr int kHandlerPriority = -128;

private:
    MenuItem* itemForTouch(Touch* t) const;
    MenuItem* pressed_ = nullptr;  // retained while pressed
    bool enabled_ = true;
};

}  // namespace gv
