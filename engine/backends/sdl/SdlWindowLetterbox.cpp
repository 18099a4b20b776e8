/*
 * Fits the game into the window once, in the constructor, and keeps the resulting rectangle; the
 * point conversions and the scale test work from it. A size that is not positive leaves the
 * rectangle empty, and toDesign(), toDesignClamped() and wholeScale() then give none, a zero point
 * and 0.
 */
#include "backends/sdl/SdlWindowLetterbox.h"

#include <algorithm>
#include <cmath>

namespace gv {

SdlWindowLetterbox::SdlWindowLetterbox(Size design, int windowWidth, int windowHeight) : design_(design) {
    if (design.width <= 0 || design.height <= 0 || windowWidth <= 0 || windowHeight <= 0) return;
    // Integer arithmetic on the design's whole size so that an exact multiple stays exact.
    const long dw = std::lround(design.width), dh = std::lround(design.height);
    int w = windowWidth, h = windowHeight;
    // Cross-multiplied shapes avoid a division: design 480x320 in a 1000x600 window compares
    // 320000 with 288000, so height limits and w becomes 900, with x = 50.
    if (static_cast<long>(windowWidth) * dh > static_cast<long>(windowHeight) * dw) {
        w = static_cast<int>((static_cast<long>(windowHeight) * dw + dh / 2) / dh);  // bands left and right
    } else {
        h = static_cast<int>((static_cast<long>(windowWidth) * dh + dw / 2) / dw);  // bands above and below
    }
    game_ = {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

std::optional<Vec2> SdlWindowLetterbox::toDesign(Vec2 p) const {
    if (game_.w <= 0 || game_.h <= 0) return std::nullopt;
    // Right and bottom edges are exclusive, so a band's first pixel is not the game's.
    if (p.x < game_.x || p.y < game_.y || p.x >= game_.x + game_.w || p.y >= game_.y + game_.h) return std::nullopt;
    return toDesignClamped(p);
}

Vec2 SdlWindowLetterbox::toDesignClamped(Vec2 p) const {
    if (game_.w <= 0 || game_.h <= 0) return {};
    const float x = std::clamp(p.x - static_cast<float>(game_.x), 0.0f, static_cast<float>(game_.w));
    const float y = std::clamp(p.y - static_cast<float>(game_.y), 0.0f, static_cast<float>(game_.h));
    // Window y grows downwards and design y upwards, hence the subtraction.
    return {x * design_.width / static_cast<float>(game_.w),
            design_.height - y * design_.height / static_cast<float>(game_.h)};
}

int SdlWindowLetterbox::wholeScale() const {
    const long dw = std::lround(design_.width), dh = std::lround(design_.height);
    if (dw <= 0 || dh <= 0 || game_.w % dw != 0 || game_.h % dh != 0) return 0;
    const long k = game_.w / dw;
    return k > 0 && game_.h / dh == k ? static_cast<int>(k) : 0;
}

}  // namespace gv
