/*
 * An RGB colour value, one byte a channel, white unless set, compared channel by channel.
 */
#pragma once

namespace gv {

struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
inline constexpr Color3B kRed{255, 0, 0};

}  // namespace gv
