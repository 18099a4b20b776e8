#pragma once
#include <string>

#include "gv/Image.h"

namespace gv {

// Text as the game writes it, measured and drawn in a named font at a pixel size (1 point =
// 1 pixel). Which installed face stands in for a name ("Arial", an unknown name) is the
// rasterizer's business; it says so in the log once per name.
class FontRasterizer {
public:
    struct Metrics {
        int height = 0;    // one line: ascent + descent
        int lineSkip = 0;  // distance from one line's top to the next's
    };
    virtual ~FontRasterizer() = default;
    // False when no face opens for the name: its text is neither measured nor drawn.
    virtual bool metrics(const std::string& fontName, int pixelSize, Metrics& out) = 0;
    // Advance width of one line (no '\n') in pixels.
    virtual int lineWidth(const std::string& fontName, int pixelSize, const std::string& line) = 0;
    // The text in white, its coverage in alpha; lines split at '\n' are stacked at the line
    // skip and left-aligned. False when nothing can be drawn.
    virtual bool render(const std::string& fontName, int pixelSize, const std::string& text, Image& out) = 0;
};

}  // namespace gv
