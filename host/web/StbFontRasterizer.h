#pragma once
#include <map>
#include <string>
#include <vector>

#include "gv/FontRasterizer.h"

namespace web {

// Text drawn by stb_truetype from the Liberation faces shipped with the page, so the page
// needs no font service of the browser's. "Arial" and any unknown name are Liberation Sans,
// "TimesNewRomanPS-BoldItalicMT" Liberation Serif Bold Italic. Metrics follow the faces'
// horizontal header: a line is ceil(ascent - descent) high with its baseline ceil(ascent)
// down, lines are ceil(ascent - descent + line gap) apart. Advances are whole pixels and the
// x-height is drawn on whole pixels, as a hinted face gives them.
class StbFontRasterizer : public gv::FontRasterizer {
public:
    explicit StbFontRasterizer(std::string fontDir);  // ends with '/'
    ~StbFontRasterizer() override;

    bool metrics(const std::string& fontName, int pixelSize, Metrics& out) override;
    int lineWidth(const std::string& fontName, int pixelSize, const std::string& line) override;
    bool render(const std::string& fontName, int pixelSize, const std::string& text, gv::Image& out) override;

private:
    struct Face;
    Face* face(const std::string& fontName);

    std::string fontDir_;
    std::map<std::string, Face*> faces_;  // by file name, owned
};

}  // namespace web
