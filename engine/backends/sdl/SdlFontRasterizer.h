#pragma once
#include "gv/FontRasterizer.h"

namespace gv {

// Text through SDL_ttf, on the faces FontResolver finds with fontconfig.
class SdlFontRasterizer : public FontRasterizer {
public:
    bool metrics(const std::string& fontName, int pixelSize, Metrics& out) override;
    int lineWidth(const std::string& fontName, int pixelSize, const std::string& line) override;
    bool render(const std::string& fontName, int pixelSize, const std::string& text, Image& out) override;
};

}  // namespace gv
