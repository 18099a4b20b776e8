// Every dish a customer can order must be told apart from every other at the size its bubble
// shows it: two pictures that differ only in a few pixels leave the player guessing which
// burger, hot dog or drink is wanted.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Named rather than anonymous: the folder's files are compiled in batches.
namespace dishlook {

const std::string kRendered = GV_RES_DIR;
// Two dishes are told apart when at least this share of the picture differs both ways: pixel
// for pixel and in how much of each colour it shows. (The pictures these checks were made
// against: cheese and lettuce burgers whose slice and leaf hid under the bun differed in
// 0.7 % of their pixels, cola and juice in the same cup in 8 %, a plain and a cheese burger in
// 7 % of their colours; each pair of the pictures the game ships differs in 10 % or more.)
constexpr double kPlainlyDifferent = 0.09;

// The dishes by order number 1..14.
const std::vector<std::string> kDishes = {
    "RQNormalHamburg.png", "RQLettuceHamburg.png", "RQCheeseHamburg.png", "RQDoubleHamburg.png",
    "RQDrinkSoda.png", "RQDrinkJuice.png", "RQDrinkCoffee.png", "RQChips.png",
    "RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png", "RQHamburgLayerDessert3.png",
    "RQHotDog1.png", "RQHotDog2.png", "RQHotDog3.png"};

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A picture as the eye takes it in at a glance: laid on the bubble's colour, one pixel's detail
// blurred away (a 3 x 3 box).
struct Glance {
    int w = 0, h = 0;
    std::vector<Rgb> px;
};

struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // straight alpha
};

Rgba load(const std::string& name) {
    Rgba out;
    SDL_Surface* raw = IMG_Load((kRendered + "/" + name).c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.px.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const unsigned char*>(s->pixels) + y * s->pitch, s->w * 4, &out.px[y * s->w * 4]);
    SDL_FreeSurface(s);
    return out;
}

Glance glance(const Rgba& pic, const Rgb& paper) {
    std::vector<Rgb> flat(pic.px.size() / 4);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const double a = pic.px[i * 4 + 3] / 255.0;
        flat[i] = {pic.px[i * 4] * a + paper.r * (1 - a), pic.px[i * 4 + 1] * a + paper.g * (1 - a),
                   pic.px[i * 4 + 2] * a + paper.b * (1 - a)};
    }
    Glance g{pic.w, pic.h, std::vector<Rgb>(flat.size())};
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            Rgb sum;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= pic.w || sy >= pic.h) continue;
                    const Rgb& p = flat[sy * pic.w + sx];
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    ++n;
                }
            g.px[y * pic.w + x] = {sum.r / n, sum.g / n, sum.b / n};
        }
    return g;
}

// Share of the picture where the two differ plainly in colour (by more than 110 of the 441
// between black and white).
double pixelDifference(const Glance& a, const Glance& b) {
    if (a.w != b.w || a.h != b.h || a.px.empty()) return 0;
    int differing = 0;
    for (std::size_t i = 0; i < a.px.size(); ++i) {
        const double dr = a.px[i].r - b.px[i].r, dg = a.px[i].g - b.px[i].g, db = a.px[i].b - b.px[i].b;
        if (std::sqrt(dr * dr + dg * dg + db * db) > 110) ++differing;
    }
    return static_cast<double>(differing) / static_cast<double>(a.px.size());
}

// What a glance takes from a picture: how much of it is of each colour family (the bubble's
// paper, greys by lightness, twelve hues in a dark and a light shade). A second patty is more
// brown, a leaf is green, a slice of cheese is yellow, wherever in the picture they lie.
std::vector<double> colourFamilies(const Glance& g, const Rgb& paper) {
    constexpr int kGreys = 3, kHues = 12;
    std::vector<double> bins(1 + kGreys + 2 * kHues, 0.0);
    for (const Rgb& p : g.px) {
        const double dr = p.r - paper.r, dg = p.g - paper.g, db = p.b - paper.b;
        int bin = 0;
        if (std::sqrt(dr * dr + dg * dg + db * db) >= 40) {
            const double r = p.r / 255, gr = p.g / 255, b = p.b / 255;
            const double hi = std::max({r, gr, b}), lo = std::min({r, gr, b});
            const double sat = hi > 0 ? (hi - lo) / hi : 0;
            if (sat < 0.2) {
                bin = 1 + std::min(kGreys - 1, static_cast<int>(hi * kGreys));
            } else {
                double hue = 0;  // degrees
                if (hi == r) hue = 60 * std::fmod((gr - b) / (hi - lo) + 6, 6.0);
                else if (hi == gr) hue = 60 * ((b - r) / (hi - lo) + 2);
                else hue = 60 * ((r - gr) / (hi - lo) + 4);
                const int sector = std::min(kHues - 1, static_cast<int>(hue / (360.0 / kHues)));
                bin = 1 + kGreys + sector * 2 + (hi < 0.5 ? 0 : 1);
            }
        }
        bins[bin] += 1.0 / static_cast<double>(g.px.size());
    }
    return bins;
}

// The share of the picture that would have to change colour family to turn one into the other.
double familyDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / 2;
}

// The bubble's own colour, where the dishes stand: its centre.
Rgb bubblePaper() {
    const Rgba bubble = load("RQCustomerOrder.png");
    if (bubble.px.empty()) return {255, 255, 255};
    const std::size_t i = (static_cast<std::size_t>(bubble.h / 2) * bubble.w + bubble.w / 2) * 4;
    return {double(bubble.px[i]), double(bubble.px[i + 1]), double(bubble.px[i + 2])};
}

TEST(DishLook, EveryTwoDishesDifferPlainlyAtBubbleSize) {
    const Rgb paper = bubblePaper();
    std::vector<Glance> seen;
    std::vector<std::vector<double>> colours;
    for (const auto& name : kDishes) {
        const Rgba pic = load(name);
        ASSERT_FALSE(pic.px.empty()) << name;
        seen.push_back(glance(pic, paper));
        colours.push_back(colourFamilies(seen.back(), paper));
    }
    for (std::size_t i = 0; i < kDishes.size(); ++i)
        for (std::size_t j = i + 1; j < kDishes.size(); ++j) {
            const double pixels = pixelDifference(seen[i], seen[j]);
            const double families = familyDifference(colours[i], colours[j]);
            EXPECT_GE(std::min(pixels, families), kPlainlyDifferent)
                << kDishes[i] << " and " << kDishes[j] << " look alike in the bubble: they differ in " << pixels * 100
                << " % of their pixels and " << families * 100 << " % of their colours";
        }
}

// The measures themselves: a picture is not told from itself, a patch of another colour in a
// corner is told from the picture without it once it is large enough.
TEST(DishLook, MeasuresSeeWhatChanged) {
    const Rgb paper{255, 255, 255};
    Rgba base{20, 20, std::vector<unsigned char>(20 * 20 * 4, 0)};
    for (int i = 0; i < 20 * 20; ++i) {  // a brown square on the paper
        if (i % 20 < 4 || i % 20 >= 16 || i / 20 < 4 || i / 20 >= 16) continue;
        base.px[i * 4] = 140, base.px[i * 4 + 1] = 74, base.px[i * 4 + 2] = 37, base.px[i * 4 + 3] = 255;
    }
    Rgba leaf = base;
    for (int y = 4; y < 10; ++y)
        for (int x = 4; x < 16; ++x) {  // the top half of it turned green
            unsigned char* p = &leaf.px[(y * 20 + x) * 4];
            p[0] = 116, p[1] = 196, p[2] = 75;
        }
    const Glance a = glance(base, paper), b = glance(leaf, paper);
    EXPECT_EQ(pixelDifference(a, a), 0);
    EXPECT_EQ(familyDifference(colourFamilies(a, paper), colourFamilies(a, paper)), 0);
    EXPECT_GT(pixelDifference(a, b), kPlainlyDifferent);
    EXPECT_GT(familyDifference(colourFamilies(a, paper), colourFamilies(b, paper)), kPlainlyDifferent);
}

// What a burger shows from the side, top to bottom, down one column a third of the way in (off
// the sesame seeds): 'b' bun, 'm' patty, 'l' leaf, 'c' cheese, bands of 3 rows or more only
// (outlines and highlights drop out).
std::string burgerLayers(const Rgba& pic) {
    std::string bands;
    char current = 0;
    int run = 0;
    const auto flush = [&] {
        if (run >= 3 && current != '.' && (bands.empty() || bands.back() != current)) bands += current;
    };
    const int x = pic.w / 3;
    for (int y = 0; y < pic.h; ++y) {
        const unsigned char* p = &pic.px[(static_cast<std::size_t>(y) * pic.w + x) * 4];
        const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0, a = p[3] / 255.0;
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        const double sat = hi > 0 ? (hi - lo) / hi : 0;
        double hue = 0;
        if (hi > lo) {
            if (hi == r) hue = 60 * std::fmod((g - b) / (hi - lo) + 6, 6.0);
            else if (hi == g) hue = 60 * ((b - r) / (hi - lo) + 2);
            else hue = 60 * ((r - g) / (hi - lo) + 4);
        }
        char kind = '.';
        if (a > 0.5 && sat > 0.3) {
            if (hue >= 70 && hue <= 160) kind = 'l';
            else if (hue < 40 && hi < 0.6) kind = 'm';
            else if (hue >= 40 && hue < 60 && hi > 0.85) kind = 'c';
            else if (hue < 45 && hi >= 0.6) kind = 'b';
        }
        if (kind == current) {
            ++run;
            continue;
        }
        flush();
        current = kind;
        run = 1;
    }
    flush();
    return bands;
}

// Each burger shows its recipe from the side: a plain one bun, patty, bun; a leaf or a slice of
// cheese between the patty and the top bun; the double burger its second patty above the leaf.
TEST(DishLook, BurgersShowTheirLayersFromTheSide) {
    const struct {
        const char* picture;
        const char* layers;
    } burgers[] = {{"RQNormalHamburg.png", "bmb"},
                   {"RQLettuceHamburg.png", "blmb"},
                   {"RQCheeseHamburg.png", "bcmb"},
                   {"RQDoubleHamburg.png", "bmlmb"}};
    for (const auto& burger : burgers) {
        const Rgba pic = load(burger.picture);
        ASSERT_FALSE(pic.px.empty()) << burger.picture;
        EXPECT_EQ(burgerLayers(pic), burger.layers) << burger.picture;
    }
}

}  // namespace dishlook
