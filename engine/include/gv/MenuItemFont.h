#pragma once
#include <string>

#include "gv/Label.h"
#include "gv/MenuItem.h"

namespace gv {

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

}  // namespace gv
