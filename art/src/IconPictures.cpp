// The game's icon: a bold burger on a warm red tile, for the desktop's menus and the page's
// manifest. Drawn from code at every size it is shipped in, so each size gets outlines of
// whole pixels where it matters instead of a scaled-down blur; below 48 px the burger loses
// its seeds and its cheese, which would only smear at that size.
#include "IconPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

const Colour kTileTop = Colour::hex(0xf2643a);
const Colour kTileBottom = Colour::hex(0xc7321f);
const Colour kRim = Colour::hex(0x7a1f14);
const Colour kBunTop = Colour::hex(0xf7b65a);
const Colour kBunBottom = Colour::hex(0xd98a34);
const Colour kPatty = Colour::hex(0x6b3418);
const Colour kLeaf = Colour::hex(0x7fd34e);
const Colour kInk = P::outline.shade(-0.35);

constexpr double kDetailSize = 48;   // seeds, cheese and grill marks from this size up
constexpr double kOutlineSize = 24;  // outlined layers from this size up

double outlineWidth(double size) { return std::max(1.0, std::round(size * 0.032)); }

// The burger seen from the side, centred on (cx, cy), `w` wide. At the smallest sizes the
// layers go without outlines: a pixel of ink between them would leave no room for their colours.
void burger(Canvas& c, double cx, double cy, double w, double size) {
    cairo_t* cr = c.cr();
    const double lw = size >= kOutlineSize ? std::max(1.0, std::round(w * 0.045)) : 0;
    const bool detail = size >= kDetailSize;
    const double h = w * 0.86;
    const double x = cx - w / 2, y = cy - h / 2;
    auto paint = [&](const Colour& fillColour, double width) {
        if (lw > 0) c.fillOutlined(fillColour, kInk, width);
        else c.fill(fillColour);
    };

    // Bottom bun.
    const double bottomTop = y + h * 0.76, bottomH = h * 0.24;
    c.roundRect(x + w * 0.06, bottomTop, w * 0.88, bottomH, bottomH * 0.45);
    c.fillVertical(kBunTop, kBunBottom, bottomTop, bottomTop + bottomH, true);
    if (lw > 0) c.stroke(kInk, lw);
    else cairo_new_path(cr);

    // The patty, wider than the buns so its edge shows on both sides.
    const double pattyTop = y + h * 0.52, pattyH = h * 0.24;
    c.roundRect(x, pattyTop, w, pattyH, pattyH * 0.5);
    paint(kPatty, lw);
    if (detail) {
        for (int i = 0; i < 3; ++i) {
            const double gx = x + w * (0.3 + 0.2 * i);
            c.line(gx - w * 0.05, pattyTop + pattyH * 0.4, gx + w * 0.05, pattyTop + pattyH * 0.65,
                   kPatty.shade(-0.45), lw * 0.8);
        }
    }

    // Cheese: a slice with two corners hanging over the patty.
    if (detail) {
        const double sy = y + h * 0.44, sh = h * 0.1;
        c.polygon({x + w * 0.03, sy, x + w * 0.97, sy, x + w * 0.97, sy + sh, x + w * 0.84, sy + sh + h * 0.12,
                   x + w * 0.72, sy + sh, x + w * 0.34, sy + sh, x + w * 0.2, sy + sh + h * 0.12, x + w * 0.03,
                   sy + sh});
        paint(P::cheese, lw * 0.8);
    }

    // The leaf: a wavy green band sticking out past the bun, its waves hanging below it.
    const double leafTop = y + h * 0.34, leafBottom = y + h * (detail ? 0.5 : 0.54);
    const int waves = detail ? 5 : 3;
    const double left = x - w * 0.03, span = w * 1.06;
    cairo_new_path(cr);
    cairo_move_to(cr, left, leafTop);
    cairo_line_to(cr, left + span, leafTop);
    cairo_line_to(cr, left + span, leafBottom - (leafBottom - leafTop) * 0.3);
    for (int i = waves; i > 0; --i) {
        const double x0 = left + span * i / waves, x1 = left + span * (i - 1) / waves;
        cairo_curve_to(cr, x0 - (x0 - x1) * 0.15, leafBottom + (leafBottom - leafTop) * 0.25,
                       x0 - (x0 - x1) * 0.85, leafBottom + (leafBottom - leafTop) * 0.25, x1,
                       leafBottom - (leafBottom - leafTop) * 0.3);
    }
    cairo_close_path(cr);
    paint(kLeaf, lw);

    // Top bun: a high dome.
    const double topH = h * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.03, y + topH);
    cairo_curve_to(cr, x - w * 0.03, y + topH * 0.12, x + w * 0.22, y, cx, y);
    cairo_curve_to(cr, x + w * 0.78, y, x + w * 1.03, y + topH * 0.12, x + w * 0.97, y + topH);
    cairo_close_path(cr);
    c.fillVertical(kBunTop.shade(0.2), kBunBottom, y, y + topH, true);
    if (lw > 0) c.stroke(kInk, lw);
    else cairo_new_path(cr);
    c.ellipse(x + w * 0.32, y + topH * 0.3, w * 0.11, topH * 0.12);
    c.fill(P::white.withAlpha(0.5));
    if (detail) {
        const double seeds[][2] = {{0.5, 0.25}, {0.66, 0.42}, {0.42, 0.55}, {0.24, 0.62}, {0.78, 0.66}, {0.58, 0.7}};
        for (const auto& s : seeds) {
            c.save();
            c.translate(x + w * s[0], y + topH * s[1]);
            c.rotate(s[0] * 2.4);
            c.ellipse(0, 0, w * 0.035, w * 0.018);
            c.fill(P::sesame);
            c.restore();
        }
    }
}

// The rounded tile of the desktop icon, with a dark rim so it stands out on light and dark
// panels alike, and the burger filling most of it.
void paintIcon(Canvas& c) {
    const double s = c.width();
    const double lw = outlineWidth(s);
    const double inset = s >= kDetailSize ? std::round(s * 0.04) : 0;
    const double side = s - 2 * inset;
    c.roundRect(inset + lw / 2, inset + lw / 2, side - lw, side - lw, side * 0.22);
    c.fillVertical(kTileTop, kTileBottom, inset, inset + side, true);
    c.stroke(kRim, lw);
    if (s >= kDetailSize) {  // a glow behind the burger; at small sizes it would only dull the bun's edge
        c.ellipse(s / 2, s * 0.5, side * 0.4, side * 0.38);
        c.fill(P::yellow.withAlpha(0.35));
    }
    burger(c, s / 2, s * 0.52, side * 0.76, s);
}

// The maskable icon: the tile's colour to every edge (a launcher cuts its own shape out of it)
// and the artwork inside the central circle of 80 % of the side, which every shape keeps.
void paintMaskable(Canvas& c) {
    const double s = c.width();
    c.rect(0, 0, s, s);
    c.fill(IconPictures::kMaskableBackground);
    c.circle(s / 2, s / 2, s * 0.36);
    c.fill(P::yellow.withAlpha(0.35));
    burger(c, s / 2, s * 0.515, s * 0.54, s);
}

}  // namespace

const Colour IconPictures::kMaskableBackground = Colour::hex(0xdc4a2c);

std::vector<PictureEntry> IconPictures::entries() {
    std::vector<PictureEntry> out;
    for (int size : kSizes) out.push_back({name(size), size, size, "the game's icon"});
    for (int size : kMaskableSizes) out.push_back({maskableName(size), size, size, "the game's maskable icon"});
    return out;
}

std::string IconPictures::name(int size) { return "grillvane-" + std::to_string(size) + ".png"; }
std::string IconPictures::maskableName(int size) { return "grillvane-maskable-" + std::to_string(size) + ".png"; }

void addIconPictures(PictureBook& book) {
    for (int size : IconPictures::kSizes) book.add(IconPictures::name(size), paintIcon);
    for (int size : IconPictures::kMaskableSizes) book.add(IconPictures::maskableName(size), paintMaskable);
}

}  // namespace gvart
