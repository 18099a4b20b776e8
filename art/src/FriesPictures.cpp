// The fries station: fryers, basket, fries, boxes on their trays, the raw-fries bin, smoke.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// The two fryers differ just in the accent colour of the front panel. Body, rim and oil are
// stacked in that order, each covering part of the one before; the oil spans 0.24 to 0.64 of the
// height, so the picture's centre lies inside it.
void fryer(Canvas& c, const Colour& accent) {
    const double w = c.width(), h = c.height();
    // Body, then the oil well: fries drop to the picture's centre, the basket hangs 20 above.
    c.roundRect(3, h * 0.25, w - 6, h * 0.75 - 3, 12);
    c.fillVertical(P::steel, P::steelDark, h * 0.25, h, true);
    c.stroke(P::outline, 2.5);
    c.roundRect(10, h * 0.14, w - 20, h * 0.56, 14);
    c.fillOutlined(P::iron, P::outline, 2.5);
    c.roundRect(16, h * 0.24, w - 32, h * 0.4, 10);
    c.fillVertical(Colour::hex(0xf7c65a), Colour::hex(0xd98e1c), h * 0.24, h * 0.64);
    for (int i = 0; i < 6; ++i) {
        // Six bubbles need five steps to run from x 26 to w - 26; with w at 152 the step would be
        // 20. The heights alternate between 0.34 and 0.48 of h, and the radii repeat 2.5, 3.5,
        // 4.5.
        c.circle(26 + i * (w - 52) / 5, h * (0.34 + 0.14 * (i % 2)), 2.5 + (i % 3));
        c.stroke(Colour::hex(0xfff0b8), 1.2);
    }
    // Front panel: dial and a stripe of the fryer's colour.
    c.roundRect(16, h * 0.75, w - 32, h * 0.17, 6);
    c.fillOutlined(accent, P::outline, 2);
    // The controls sit at 0.835 h, the middle of the panel that runs from 0.75 to 0.92.
    c.circle(w * 0.28, h * 0.835, 7);
    c.fillOutlined(P::white, P::outline, 1.6);
    c.line(w * 0.28, h * 0.835, w * 0.28 + 4, h * 0.835 - 4, P::outline, 1.6);
    for (int i = 0; i < 3; ++i) {
        c.circle(w * (0.52 + 0.1 * i), h * 0.835, 3.5);
        c.fill(i == 0 ? P::green : P::white.withAlpha(0.7));
    }
}

void basket(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Handle up and to the right, then an open wire mesh so the fries show through.
    c.line(w * 0.72, h * 0.35, w - 6, 4, P::outline, 6);
    c.line(w * 0.72, h * 0.35, w - 6, 4, P::steelDark, 3.5);
    c.roundRect(w - 16, 1, 14, 8, 3);
    c.fillOutlined(P::ink, P::outline, 1.2);
    c.roundRect(6, h * 0.3, w * 0.72, h * 0.62, 8);
    c.stroke(P::outline, 3.2, true);
    c.stroke(P::steel, 1.8);
    // The wires stop short of the frame so they never poke through it: upright ones run from 0.33
    // to 0.9 of h inside a frame from 0.3 to 0.92, and level ones end 2 inside its left and right
    // sides.
    for (double gx = 14; gx < w * 0.72; gx += 9) c.line(gx, h * 0.33, gx, h * 0.9, P::steel.withAlpha(0.9), 1.1);
    for (double gy = h * 0.45; gy < h * 0.9; gy += 8) c.line(8, gy, w * 0.72 + 4, gy, P::steel.withAlpha(0.9), 1.1);
}

void cushion(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(3, h * 0.35, w - 6, h * 0.6, 10);
    c.fillOutlined(P::steelDark, P::outline, 2.4);
    c.roundRect(8, h * 0.25, w - 16, h * 0.55, 8);
    c.fillOutlined(P::white, P::outline, 2);
    // Red-check paper lining.
    c.save();
    // The clip lies 2 inside the paper's left and right edges, clear of its outline. It also trims
    // the stripes, whose loops run on to the picture's edges. Where two 35% stripes cross, the
    // cover is about 58%.
    c.roundRect(10, h * 0.27, w - 20, h * 0.51, 7);
    c.clipToPath();
    for (double gx = 10; gx < w; gx += 12) {
        c.rect(gx, 0, 6, h);
        c.fill(P::red.withAlpha(0.35));
    }
    for (double gy = h * 0.27; gy < h; gy += 12) {
        c.rect(0, gy, w, 6);
        c.fill(P::red.withAlpha(0.35));
    }
    c.restore();
}

void friesBin(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, h * 0.18, w - 8, h * 0.78, 14);
    c.fillVertical(P::steel.shade(0.2), P::steelDark, h * 0.18, h, true);
    c.stroke(P::outline, 2.5);
    c.roundRect(14, h * 0.26, w - 28, h * 0.36, 10);
    c.fillOutlined(P::ironDark, P::outline, 2);
    // The heap's box starts at 0.22 h, above the opening's edge at 0.26, so it can rise over the
    // rim. It passes false, like RQChipsLayerFreshChips.png, while RQChipsLayerChips.png passes
    // true.
    DrawKit::friesHeap(c, 20, h * 0.22, w - 40, h * 0.36, false);
    c.roundRect(w * 0.2, h * 0.7, w * 0.6, h * 0.16, 6);
    c.fillOutlined(P::yellow, P::outline, 1.6);
    c.text("FRIES", w / 2, h * 0.78, 13, P::outline);
}

void smokePuff(Canvas& c) {
    // The radius comes from the width alone, so the puff is centred just when the picture is
    // square.
    const double r = c.width() / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr(), p);
    // Paints the whole picture without a path. Beyond the radius cairo extends the last stop,
    // which has alpha 0, so the corners stay clear.
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
}

}  // namespace

void addFriesPictures(PictureBook& book) {
    book.add("RQChipsLayerCushion.png", cushion);
    // The empty and the full box use the same rectangle and differ in the last flag alone, so at
    // equal picture sizes one can replace the other without the box shifting.
    book.add("RQChipsLayerBox.png", [](Canvas& c) { DrawKit::friesBox(c, 2, 2, c.width() - 4, c.height() - 3, false); });
    book.add("RQChipsLayerBoxWithChips.png",
             [](Canvas& c) { DrawKit::friesBox(c, 2, 2, c.width() - 4, c.height() - 3, true); });
    book.add("RQChipsLayerBoxWithChipsSelected.png", [](Canvas& c) { DrawKit::selectionRing(c); });
    book.add("RQChipsLayerPan1.png", [](Canvas& c) { fryer(c, P::teal); });
    book.add("RQChipsLayerPan2.png", [](Canvas& c) { fryer(c, P::orange); });
    book.add("RQChipsBascket1.png", basket);
    book.add("RQChipsLayerFreshChips.png", [](Canvas& c) { DrawKit::friesHeap(c, 2, 2, c.width() - 4, c.height() - 4, false); });
    book.add("RQChipsLayerChips.png", [](Canvas& c) { DrawKit::friesHeap(c, 2, 2, c.width() - 4, c.height() - 4, true); });
    book.add("RQChipsLayerChipsSelected.png", [](Canvas& c) { DrawKit::selectionRing(c, true); });
    book.add("RQChipsContainer.png", friesBin);
    book.add("RQBubble.png", smokePuff);
}

}  // namespace gvart
