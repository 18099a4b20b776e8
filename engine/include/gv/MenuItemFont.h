#pragma once
#include <string>

#include "gv/Label.h"
#include "gv/MenuItem.h"
#include "gv/RefPtr.h"
#include "gv/Texture.h"

namespace gv {

// A text item. New items take the default font size (32) and font name ("Arial"), and the
// plate picture named for text items, if any.
//
// The plate is drawn behind the text as part of the item itself (no child node): the content
// box grown by a margin that follows the font size. Its picture is cut in thirds each way: the
// four corners keep their size (shrunk only when the plate is smaller than two of them), the
// edges stretch along the plate and the centre both ways, so plates of any width look alike.
// While the item is pressed the plate is drawn darker. The hit area stays the content box.
class MenuItemFont : public MenuItem {
public:
    static MenuItemFont* create(const std::string& text, MenuCallback cb);
    bool init(const std::string& text, MenuCallback cb);
    const char* className() const override { return "MenuItemFont"; }
    // The settings below hold for the rest of the run.
    static void setDefaultFontSize(float s);
    static float defaultFontSize();
    static void setDefaultFontName(const std::string& n);
    static const std::string& defaultFontName();
    // The plate picture for items made from now on; empty for none. A picture that is missing
    // or unreadable gives no plate (the picture cache logs it).
    static void setPlatePicture(const std::string& fileName);
    static const std::string& platePicture();
    void setFontSize(float s);  // changes the content size
    float getFontSize() const;
    void setColor(const Color3B& c) override;
    void setString(const std::string& text);
    Label* getLabel() const { return label_; }
    std::string textValue() const override;
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;

protected:
    Label* label_ = nullptr;  // child
    RefPtr<Texture> plate_;   // nullptr: no plate
};

}  // namespace gv
