#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gv/FontRasterizer.h"

namespace gv {

// Text drawn by stb_truetype from the Liberation faces, the same on the desktop and in the
// browser, so a line measures the same wherever the game runs. "Arial" is Liberation Sans,
// "TimesNewRomanPS-BoldItalicMT" Liberation Serif Bold Italic, and any other name Liberation
// Sans (said once per name). A face that does not open is drawn with the first stand-in face
// that does, said once; with none, its text is neither measured nor drawn.
//
// Metrics follow the faces' horizontal header: a line is ceil(ascent - descent) high with its
// baseline ceil(ascent) down, lines are ceil(ascent - descent + line gap) apart. Advances are
// whole pixels and the x-height is drawn on whole pixels, as a hinted face gives them.
class StbFontRasterizer : public FontRasterizer {
public:
    static constexpr const char* kSansFile = "LiberationSans-Regular.ttf";
    static constexpr const char* kSerifBoldItalicFile = "LiberationSerif-BoldItalic.ttf";

    // `fontDir` holds the Liberation faces (ends with '/'); `standIns` are face files tried,
    // in order, for one that does not open.
    explicit StbFontRasterizer(std::string fontDir, std::vector<std::string> standIns = {});
    ~StbFontRasterizer() override;
    StbFontRasterizer(const StbFontRasterizer&) = delete;
    StbFontRasterizer& operator=(const StbFontRasterizer&) = delete;

    bool metrics(const std::string& fontName, int pixelSize, Metrics& out) override;
    int lineWidth(const std::string& fontName, int pixelSize, const std::string& line) override;
    bool render(const std::string& fontName, int pixelSize, const std::string& text, Image& out) override;

private:
    struct Face;
    Face* face(const std::string& fontName);
    Face* open(const std::string& path);

    std::string fontDir_;
    std::vector<std::string> standIns_;
    std::map<std::string, Face*> opened_;  // by path, owned; nullptr: does not open
    std::map<std::string, Face*> chosen_;  // by the file asked for: it or its stand-in
    std::set<std::string> namesSaid_;
    // Labels keep being set to the same few texts (money, counts, captions).
    std::unordered_map<std::string, int> widths_;  // by size, face and line
};

}  // namespace gv
