#pragma once
#include <memory>
#include <string>

#include "gv/Node.h"

namespace gv {

class Texture;

// A line of TrueType text. Font names are resolved by the font service: "Arial" and
// "TimesNewRomanPS-BoldItalicMT" map to the installed Liberation faces, an unknown name to the
// default face. Content size = the text's size measured at its font size in design points;
// the text is rendered lazily, at the font size times the output's scale
// (Director::getOutputScale) and drawn over that box, and cached until the string, font, size
// or output scale change.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    ~Label() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);
    const char* className() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return size_; }
    void setFontSize(float size);

    // A ring of `color` around the letters, `width` units wide, drawn behind them: for light
    // text over light or busy pictures. Width 0 (the default) draws none.
    void setOutline(Color3B color, float width);
    Color3B getOutlineColor() const { return outlineColor_; }
    float getOutlineWidth() const { return outlineWidth_; }

    std::string textValue() const override { return text_; }
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;

public:
    Label() = default;

protected:
    void refresh();
    void drawOutline(Renderer& r, Texture* texture, const Rect& source, const Affine& world,
                     unsigned char opacity) const;
    std::string text_, font_;
    float size_ = 12;
    Color3B outlineColor_{};
    float outlineWidth_ = 0;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace gv
