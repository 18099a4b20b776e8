// The restaurant floor: walls, counter, kitchen worktop, tables, the top banner, lives and
// timer, station buttons, rubbish can, money and the order bubble.
#include <cmath>

#include "DrawKit.h"
#include "Palette.h"
#include "PictureBook.h"

namespace gvart {
namespace P = Palette;

namespace {

// The wall picture hangs from the top of the 480-high screen; the counter in front of it (60 high
// at y 244) ends 480 - 214 = 266 below the wall's top, and the kitchen begins under the wall's
// bottom edge.
constexpr double kCounterBottomInWall = 266;

// Layers go from back to front: the stripes cover the full height, then the wainscot covers them
// from y 190 down, and the base covers the wainscot from 266 down. Moving an earlier block after a
// later one would hide the later one's work.
void wall(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.rect(0, 0, w, h);
    c.fill(P::wall);
    for (double x = 0; x < w; x += 40) {
        c.rect(x, 0, 20, h);
        c.fill(P::wallStripe.withAlpha(0.55));
    }
    // Awning along the top, under the banner and the buttons.
    for (int i = 0; i < 20; ++i) {
        // Even strips are red and odd ones white. The ellipse under a strip is 20 to either side
        // of its middle, exactly the strip's width, so the scallops meet without gaps and reach
        // down to y 43. Twenty strips of 40 cover 800 across, whatever w is.
        c.rect(i * 40, 0, 40, 34);
        c.fill(i % 2 ? P::white : P::red);
        c.ellipse(i * 40 + 20, 34, 20, 9);
        c.fill(i % 2 ? P::white : P::red);
    }
    c.line(0, 1, w, 1, P::outline, 2);
    // Windows with sky and a sun-lit street behind the customers.
    for (int i = 0; i < 4; ++i) {
        // Windows start at x 120, 290, 460 and 630, which leaves 50 between neighbours and puts
        // the last right edge at 750. These positions are fixed and do not follow w.
        const double wx = 120 + i * 170, wy = 62, ww = 120, wh = 110;
        c.roundRect(wx, wy, ww, wh, 10);
        c.fillVertical(P::sky.shade(0.3), P::sky, wy, wy + wh, true);
        c.stroke(P::woodDark, 6);
        c.ellipse(wx + 30, wy + 30, 16, 9);
        c.fill(P::white.withAlpha(0.8));
        c.ellipse(wx + 44, wy + 26, 12, 8);
        c.fill(P::white.withAlpha(0.8));
        // The street takes the lowest 32% of the window. It stops 3 short of the sides and the
        // bottom because half of the 6 wide frame stroke lies inside the window's edge: 62 + 74.8
        // + 32.2 = 169, against a window bottom of 172.
        c.rect(wx + 3, wy + wh * 0.68, ww - 6, wh * 0.32 - 3);
        c.fill(Colour::hex(0x9ccc65));
        c.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, P::woodDark, 4);
    }
    // Sign between the awning and the windows.
    c.roundRect(w / 2 - 95, 38, 190, 22, 8);
    c.fillOutlined(P::navy, P::outline, 2);
    c.text("GRILLVANE DINER", w / 2, 49, 14, P::yellow);
    // Wainscot behind the counter.
    c.rect(0, 190, w, h - 190);
    c.fill(P::teal);
    c.line(0, 190, w, 190, P::woodDark, 5);
    for (double x = 10; x < w; x += 50) {
        // The panel height is 266 - 214 = 52, so a panel runs from 202 to 254. That leaves 12
        // below the line at 190 and 12 above the counter's bottom; change 202 and 214 together to
        // keep the two gaps equal.
        c.roundRect(x, 202, 30, kCounterBottomInWall - 214, 6);
        c.fill(P::tealDark.withAlpha(0.5));
    }
    // The counter's base, seen between the counter and the kitchen worktop.
    const double base = kCounterBottomInWall;
    // A picture no taller than 266 has no base to show, and h - base would then give a zero or
    // negative height.
    if (h > base) {
        c.rect(0, base, w, h - base);
        c.fillVertical(P::redDark.shade(-0.25), P::redDark.shade(-0.45), base, h);
        c.rect(0, base, w, 5);
        c.fill(P::ink.withAlpha(0.35));
        // The grooves begin at base + 8 to stay clear of the 5 row shadow, and end at h - 3, above
        // the outline at the bottom.
        for (double x = 20; x < w; x += 40) c.line(x, base + 8, x, h - 3, P::redDark.shade(-0.6), 1.5);
        c.line(0, h - 1, w, h - 1, P::outline, 2);
    }
}

void counter(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.rect(0, 8, w, h - 8);
    c.fillVertical(P::red.shade(0.05), P::redDark, 8, h);
    // Starting at -20 centres the first diamond on x 0, so the pattern enters the picture with a
    // half diamond. Diamonds are 32 wide on a pitch of 40, leaving 8 between them. At a height of
    // 60 the points lie at y 16, 34 and 54.
    for (double x = -20; x < w; x += 40) {
        c.polygon({x + 20, 16, x + 36, h / 2 + 4, x + 20, h - 6, x + 4, h / 2 + 4});
        c.fill(P::white.withAlpha(0.18));
    }
    // The ledge is 4 wider than the picture at both ends, which pushes its rounded corners out of
    // view and lets the top run straight from edge to edge. It is drawn after the front to cover
    // the front's upper rows, 8 to 12.
    c.roundRect(-4, 0, w + 8, 12, 4);
    c.fillVertical(P::wood.shade(0.2), P::woodDark, 0, 12, true);
    c.stroke(P::outline, 2);
    c.line(0, h - 1, w, h - 1, P::outline, 2);
}

void kitchen(Canvas& c) {
    const double w = c.width(), h = c.height();
    // White tiles, a steel worktop edge at the top, and the darker tool strip at the left.
    c.rect(0, 0, w, h);
    c.fill(Colour::hex(0xeef3f6));
    for (double y = 14; y < h; y += 24)
        for (double x = ((static_cast<int>(y) / 24) % 2) * 12; x < w; x += 24) {
            c.rect(x + 1, y + 1, 22, 22);
            c.fill(Colour::hex(0xdde6ec));
        }
    c.rect(0, 0, w, 14);
    c.fillVertical(P::steel.shade(0.3), P::steelDark, 0, 14);
    c.line(0, 14, w, 14, P::outline, 2);
    c.rect(0, 14, 88, h - 14);
    c.fill(P::navy.withAlpha(0.85));
    c.line(88, 14, 88, h, P::outline, 2);
}

void tableCloth(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(2, 2, w - 4, h * 0.45, 6);
    c.fillOutlined(P::wood, P::outline, 2);
    // Checked cloth hanging over the front.
    c.save();
    // The path is filled and kept, then reused as the clip, so the stripes below may overshoot the
    // slanted sides and still be cut to the cloth.
    c.polygon({6, h * 0.3, w - 6, h * 0.3, w - 2, h - 2, 2, h - 2});
    c.fill(P::white, true);
    c.clipToPath();
    for (double x = 2; x < w; x += 12) {
        c.rect(x, 0, 6, h);
        c.fill(P::red.withAlpha(0.55));
    }
    // Bands and columns are both 55% red, so where they cross the cover is 1 - 0.45 x 0.45, about
    // 80%. That gives the three tones of a checked cloth without drawing the squares separately.
    for (double y = h * 0.3; y < h; y += 10) {
        c.rect(0, y, w, 5);
        c.fill(P::red.withAlpha(0.55));
    }
    c.restore();
    // The outline waits until the clip is gone; inside it, the outer half of the stroke would be
    // cut away. The path is built again for this stroke.
    c.polygon({6, h * 0.3, w - 6, h * 0.3, w - 2, h - 2, 2, h - 2});
    c.stroke(P::outline, 2);
}

// Paints one of two separate pictures. The flash version returns before the opaque navy plate is
// painted, so it stays translucent and can lie over the normal one.
void banner(Canvas& c, bool flash) {
    const double w = c.width(), h = c.height();
    if (flash) {
        // Drawn over the banner while it blinks: a red glow, see-through in the middle.
        c.roundRect(2, 2, w - 4, h - 4, h / 2 - 2);
        c.fill(P::red.withAlpha(0.45), true);
        c.stroke(P::red, 4);
        c.text("-$", w - 20, h / 2, 18, P::white);
        return;
    }
    c.roundRect(2, 3, w - 4, h - 6, h / 2 - 3);
    c.fillVertical(P::navy.shade(0.15), P::navy.shade(-0.2), 0, h, true);
    c.stroke(P::outline, 2.4);
    // The level number stands at x 25, the takings at x 150 (centred).
    DrawKit::star(c, 25, h / 2, 24, P::orange);
    DrawKit::coin(c, 70, h / 2, 12);
    // The field for the takings starts at 88, clear of the coin, whose right edge is at 70 + 12 =
    // 82, and ends 12 before the right side.
    c.roundRect(88, 9, w - 100, h - 18, 8);
    c.fill(P::white.withAlpha(0.12));
}

void stationButton(Canvas& c, int station, bool lit) {
    const double w = c.width(), h = c.height();
    DrawKit::buttonFace(c, 1, 1, w - 2, h - 2, lit ? P::yellow : Colour::hex(0x9fb3c2));
    const double ix = 12, iy = 8, iw = w - 24, ih = h - 22;
    // Station 2 gets the burger, 1 the cup, and any other number falls through to the fries. The
    // station column of the table in addFloorPictures depends on this order.
    if (station == 2) DrawKit::burger(c, ix, iy, iw, ih, 2);
    else if (station == 1) DrawKit::paperCup(c, ix + iw * 0.22, iy - 2, iw * 0.56, ih + 4, &P::cola, true);
    else DrawKit::friesBox(c, ix + iw * 0.12, iy, iw * 0.76, ih, true);
    if (lit) {
        c.roundRect(1, 1, w - 2, h - 6, std::min(w, h) * 0.3);
        c.stroke(P::white, 2);
    }
}

void gear(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h / 2;
    c.circle(cx, cy, w / 2 - 2);
    c.fillVertical(P::orange.shade(0.2), P::orange.shade(-0.2), 0, h, true);
    c.stroke(P::outline, 2.4);
    cairo_t* cr = c.cr();
    // Clears the path so that the first arc does not get joined to a point left over from earlier
    // drawing.
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double r = i % 2 ? w * 0.22 : w * 0.3;
        // Sixteen arcs of 22.5 degrees alternate between radius 0.3 w (tooth) and 0.22 w (gap).
        // cairo_arc first draws a line from the current point to its own start, and those lines
        // form the sides of the teeth; closing the path adds the last one.
        cairo_arc(cr, cx, cy, r, a0, a1);
    }
    cairo_close_path(cr);
    c.fillOutlined(P::white, P::outline, 2);
    c.circle(cx, cy, w * 0.09);
    c.fillOutlined(P::orange, P::outline, 2);
}

void trashCan(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.polygon({w * 0.14, h * 0.26, w * 0.86, h * 0.26, w * 0.78, h - 3, w * 0.22, h - 3});
    c.fillVertical(P::green.shade(0.1), P::green.shade(-0.3), h * 0.26, h, true);
    c.stroke(P::outline, 2.5);
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.34 + 0.16 * i);
        c.line(x, h * 0.36, x + (i - 1) * 2, h * 0.88, P::green.shade(-0.45), 2.5);
    }
    c.text("-$", w / 2, h * 0.6, 15, P::white);
}

// The lid's band ends at 0.28 of the height and the can's body starts at 0.26, so pictures of
// equal size laid on each other overlap slightly instead of showing a gap.
void trashLid(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(w * 0.42, h * 0.04, w * 0.16, h * 0.1, 4);
    c.fillOutlined(P::green.shade(-0.2), P::outline, 2);
    c.roundRect(w * 0.08, h * 0.12, w * 0.84, h * 0.16, 6);
    c.fillVertical(P::green.shade(0.25), P::green.shade(-0.15), h * 0.12, h * 0.28, true);
    c.stroke(P::outline, 2.5);
}

void money(Canvas& c) {
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 2; ++i) {
        // Each note is drawn around the origin so that it turns about its own middle, by -0.2 and
        // then 0.05 radians. Without the save and restore, the second note and the coins would
        // inherit the earlier shift and turn.
        c.save();
        c.translate(w * 0.4, h * 0.5);
        c.rotate(-0.2 + 0.25 * i);
        c.roundRect(-22, -11, 44, 22, 3);
        c.fillOutlined(Colour::hex(0x8fd18a), P::outline, 1.8);
        c.circle(0, 0, 6);
        c.stroke(Colour::hex(0x3f8f2c), 1.6);
        c.text("$", 0, 0.5, 9, Colour::hex(0x3f8f2c));
        c.restore();
    }
    DrawKit::coin(c, w * 0.78, h * 0.62, 10);
    DrawKit::coin(c, w * 0.7, h * 0.38, 8);
}

void orderBubble(Canvas& c) {
    const double w = c.width(), h = c.height();
    // The dishes stand around the picture's centre, up to one dish's width and height either
    // side of it (44 x 36 each), so the body is as wide as the picture and reaches from the top
    // to 12 rows above the bottom. The tail hangs below toward the customer's face; its last 6
    // rows sit behind the counter's top edge.
    const double bodyBottom = h - 12;
    // The tail comes first and starts 3 rows inside the body, so the body's fill hides the tail's
    // upper edge.
    c.polygon({w * 0.62, bodyBottom - 3, w * 0.95, h - 1.5, w * 0.82, bodyBottom - 3});
    c.fillOutlined(P::white, P::outline, 2.4);
    c.roundRect(1.5, 1.5, w - 3, bodyBottom - 1.5, 18);
    c.fillOutlined(P::white, P::outline, 2.4);
    c.rect(w * 0.64, bodyBottom - 4, w * 0.17, 3.5);
    c.fill(P::white);
}

void timerFrame(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(1.5, 1.5, w - 3, h - 3, h / 2 - 1);
    // The path is kept for a second, thinner stroke: 1.5 of white on 3 of outline leaves a dark
    // edge of 0.75 on either side. Nothing is filled, so the inside stays see-through.
    c.stroke(P::outline, 3, true);
    c.stroke(P::white, 1.5);
    for (int i = 1; i < 6; ++i) c.line(w * i / 6, 2.5, w * i / 6, 6, P::outline, 1.5);
}

}  // namespace

void addFloorPictures(PictureBook& book) {
    book.add("RQGameViewBkUpside.png", wall);
    book.add("RQGameViewBkMiddle.png", counter);
    book.add("RQGameViewBkBelow.png", kitchen);
    book.add("RQGameViewTableCloth.png", tableCloth);
    book.add("levelBk.png", [](Canvas& c) { banner(c, false); });
    book.add("levelBkBlink.png", [](Canvas& c) { banner(c, true); });
    book.add("levelUp.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        // The ribbon ends are drawn before the plate, which starts at x 26 and hides their inner
        // 14 columns. The fifth point, at x 20, cuts the notch; the right end mirrors the left by
        // using w - x.
        c.polygon({4, h * 0.3, 40, h * 0.3, 40, h * 0.85, 4, h * 0.85, 20, h * 0.58});
        c.fillOutlined(P::redDark, P::outline, 2.4);
        c.polygon({w - 4, h * 0.3, w - 40, h * 0.3, w - 40, h * 0.85, w - 4, h * 0.85, w - 20, h * 0.58});
        c.fillOutlined(P::redDark, P::outline, 2.4);
        c.roundRect(26, h * 0.18, w - 52, h * 0.56, 14);
        c.fillVertical(P::red.shade(0.2), P::red.shade(-0.1), h * 0.18, h * 0.74, true);
        c.stroke(P::outline, 2.6);
        c.outlinedText("LEVEL UP!", w / 2, h * 0.46, 36, P::yellow, P::outline, 5);
        DrawKit::star(c, 40, h * 0.16, 13, P::yellow);
        DrawKit::star(c, w - 40, h * 0.16, 13, P::yellow);
        DrawKit::star(c, w / 2, h * 0.9, 10, P::yellow);
    });
    book.add("RQLifePic.png", [](Canvas& c) { DrawKit::heart(c, c.width() / 2.0, c.height() / 2.0 + 1, 34, P::red); });
    book.add("RQTimerBk.png", timerFrame);
    book.add("RQTimerSprite.png", [](Canvas& c) {
        const double w = c.width(), h = c.height();
        // The gradient spans the full width: red at the left, yellow at 35%, green at the right.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.91, 0.28, 0.23);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 1.0, 0.82, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.36, 0.72, 0.36);
        c.roundRect(0, 0, w, h, h / 2);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        // The context took its own reference in cairo_set_source, so this releases just the one
        // from the create call; leaving it out would leak the pattern.
        cairo_pattern_destroy(p);
        c.roundRect(4, 3, w - 8, h * 0.3, h * 0.15);
        c.fill(P::white.withAlpha(0.35));
    });
    const struct {
        const char* name;
        int station;
        bool lit;
    } buttons[] = {{"RQGameViewMenuHamburg.png", 2, false}, {"RQGameViewMenuHamburgSelected.png", 2, true},
                   {"RQGameViewMenuDrink.png", 1, false},   {"RQGameViewMenuDrinkSelected.png", 1, true},
                   {"RQGameViewMenuChips.png", 0, false},   {"RQGameViewMenuChipsSelected.png", 0, true}};
    // The lambda captures b by value because the table is local to this function, and a reference
    // would dangle if the painter ran after the return.
    for (const auto& b : buttons) book.add(b.name, [b](Canvas& c) { stationButton(c, b.station, b.lit); });
    book.add("RQGameViewMenuSetting.png", gear);
    book.add("RQGameViewTrashCan.png", trashCan);
    book.add("RQGameViewTrashCanLid.png", trashLid);
    book.add("RQMoney.png", money);
    book.add("RQCustomerOrder.png", orderBubble);
}

}  // namespace gvart
