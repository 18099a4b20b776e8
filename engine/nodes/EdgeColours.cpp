/*
 * Gives the colour at a place along an edge by blending the two nearest stops.
 */
#include "gv/EdgeColours.h"

#include <algorithm>
#include <cmath>

namespace gv {

Color3B EdgeColours::at(Edge edge, float t) const {
    const std::vector<Color3B>& s = stops[edge];
    if (s.empty()) return kBlack;
    // Stops sit mid-share: with 4 stops, t = 0.5 gives 1.5, halfway between stops 1 and 2; the
    // outer half shares stay flat.
    const float place = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(s.size()) - 0.5f;
    if (place <= 0) return s.front();
    const auto i = static_cast<std::size_t>(place);
    if (i + 1 >= s.size()) return s.back();
    const float f = place - static_cast<float>(i);
    auto mix = [f](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * f));
    };
    return {mix(s[i].r, s[i + 1].r), mix(s[i].g, s[i + 1].g), mix(s[i].b, s[i + 1].b)};
}

}  // namespace gv
