// The game's icon as the install and the web page take it, by name: every size there, the
// desktop icon a tile with clear corners whose burger shows its layers even at 16 px, the
// maskable icon opaque to every edge with nothing but its background outside the central 80 %
// circle that every launcher's shape keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Pixels.h"

namespace {

const std::string kIcons = std::string(GV_BUILD_DIR) + "/icons";

struct IconCase {
    const char* name;
    int size;
    bool maskable;
};

const IconCase kIconCases[] = {
    {"grillvane-16.png", 16, false},   {"grillvane-32.png", 32, false},   {"grillvane-48.png", 48, false},
    {"grillvane-64.png", 64, false},   {"grillvane-128.png", 128, false}, {"grillvane-180.png", 180, false},
    {"grillvane-192.png", 192, false}, {"grillvane-256.png", 256, false}, {"grillvane-512.png", 512, false},
    {"grillvane-maskable-180.png", 180, true}, {"grillvane-maskable-192.png", 192, true},
    {"grillvane-maskable-512.png", 512, true},
};

// What a pixel of the burger's middle column shows, by colour family.
char layerAt(SDL_Color p) {
    const int r = p.r, g = p.g, b = p.b;
    if (p.a < 128) return ' ';
    if (g > r && g > b + 40) return 'L';           // leaf
    if (r > 100 && g * 10 < r * 4) return 'T';     // the tile and its rim
    if (r + g + b < 300) return 'D';               // patty, and the ink around the layers
    if (r > 190 && g > 120 && b < 140) return 'B'; // bun
    return '?';
}

// The column read from top to bottom, runs of one family folded into one letter.
std::string layersDownTheMiddle(const gvtest::Pixels& icon) {
    std::string out;
    for (int y = 0; y < icon.height(); ++y) {
        const char c = layerAt(icon.at(icon.width() / 2, y));
        if (out.empty() || out.back() != c) out += c;
    }
    return out;
}

bool inOrder(const std::string& seen, const std::string& wanted) {
    std::size_t at = 0;
    for (char c : wanted) {
        at = seen.find(c, at);
        if (at == std::string::npos) return false;
        ++at;
    }
    return true;
}

TEST(GameIcon, EverySizeIsThereUnderItsName) {
    for (const IconCase& c : kIconCases) {
        const gvtest::Pixels icon(c.name, kIcons);
        ASSERT_TRUE(icon.loaded()) << c.name << " is not in " << kIcons;
        EXPECT_EQ(icon.width(), c.size) << c.name;
        EXPECT_EQ(icon.height(), c.size) << c.name;
        const int last = c.size - 1;
        if (c.maskable) {
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x)
                    ASSERT_EQ(icon.at(x, y).a, 255) << c.name << " is not opaque at " << x << ", " << y;
        } else {
            for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
                EXPECT_EQ(icon.at(x, y).a, 0) << c.name << ": the tile's corner " << x << ", " << y << " is not clear";
            EXPECT_EQ(icon.at(c.size / 2, c.size / 2).a, 255) << c.name;
        }
    }
}

TEST(GameIcon, TheBurgerShowsItsLayersAtEverySize) {
    for (const IconCase& c : kIconCases) {
        const gvtest::Pixels icon(c.name, kIcons);
        ASSERT_TRUE(icon.loaded()) << c.name;
        const std::string layers = layersDownTheMiddle(icon);
        EXPECT_TRUE(inOrder(layers, "TBLDBT")) << c.name << ": down the middle " << layers
                                               << " (T tile, B bun, L leaf, D patty)";
    }
}

TEST(GameIcon, TheMaskableArtworkStaysInsideTheSafeCircle) {
    for (const IconCase& c : kIconCases) {
        if (!c.maskable) continue;
        const gvtest::Pixels icon(c.name, kIcons);
        ASSERT_TRUE(icon.loaded()) << c.name;
        const SDL_Color background = icon.at(0, 0);
        const double centre = c.size / 2.0, safe = c.size * 0.4;
        int outside = 0, artwork = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const SDL_Color p = icon.at(x, y);
                const bool plain = p.r == background.r && p.g == background.g && p.b == background.b;
                // The pixel's far corner from the centre decides: a pixel the circle cuts is inside.
                const double dx = std::fabs(x + 0.5 - centre) - 0.5, dy = std::fabs(y + 0.5 - centre) - 0.5;
                if (std::hypot(dx, dy) > safe) outside += plain ? 0 : 1;
                else artwork += plain ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0) << c.name << ": pixels of artwork outside the safe circle";
        EXPECT_GT(artwork, c.size * c.size / 4) << c.name << ": hardly any artwork";
    }
}

}  // namespace
