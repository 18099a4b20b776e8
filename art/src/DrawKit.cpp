/*
 * Draws the food, tableware, marks and buttons of the pictures as vector shapes on a Canvas. The
 * food helpers take a box (x, y, w, h) and place their points as fractions of it, often with a
 * minimum stroke width or dot size so that detail survives in small pictures. Shapes are painted
 * back to front, so the order of calls decides what hides what, and a path that is painted more
 * than once is kept with keepPath until its last use. Larger foods are built from smaller helpers,
 * as the burger is from buns, patties and lettuce.
 */
#include "DrawKit.h"

#include <cmath>

#include "Palette.h"

namespace gvart {
namespace P = Palette;

namespace {

// Gives the colour of a patty's face, while meatSide gives the matching colour of its side; a new
// Doneness value needs a case in both.
Colour meatColour(Doneness d) {
    switch (d) {
    case Doneness::Raw: return P::rawMeat;
    case Doneness::Done: return P::doneMeat;
    case Doneness::Burnt: return P::burntMeat;
    }
    // Reached only with a value outside the cases above, which then draws as raw instead of
    // running off the end of the function.
    return P::rawMeat;
}

Colour meatSide(Doneness d) {
    switch (d) {
    case Doneness::Raw: return P::rawMeatDark;
    case Doneness::Done: return P::doneMeatDark;
    case Doneness::Burnt: return P::burntMeatDark;
    }
    return P::rawMeatDark;
}

}  // namespace

// The dome is one closed path of three curves: the left side up to the crown at (w/2, 0.02h), its
// mirror image down the right, and a slightly sagging base. Control points lie 0.02w outside the
// box, but a curve only leans toward them, so the dome itself stays inside.
void DrawKit::bunTop(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.03, y + h * 0.92);
    cairo_curve_to(cr, x - w * 0.02, y + h * 0.2, x + w * 0.25, y + h * 0.02, x + w / 2, y + h * 0.02);
    cairo_curve_to(cr, x + w * 0.75, y + h * 0.02, x + w * 1.02, y + h * 0.2, x + w * 0.97, y + h * 0.92);
    cairo_curve_to(cr, x + w * 0.7, y + h * 1.0, x + w * 0.3, y + h * 1.0, x + w * 0.03, y + h * 0.92);
    cairo_close_path(cr);
    // The path is kept because the outline is stroked along the same dome.
    c.fillVertical(P::bun.shade(0.25), P::bunDark, y, y + h, true);
    c.stroke(P::outline, line(h));
    // Shine and seeds.
    c.ellipse(x + w * 0.33, y + h * 0.25, w * 0.12, h * 0.08);
    c.fill(P::white.withAlpha(0.45));
    // Seed centres as fractions of the box. The first number also sets the seed's turn, so 0.3
    // turns it by 0.6 radians and 0.75 by 1.5: the seeds look scattered, yet come out the same on
    // each drawing.
    const double seeds[][2] = {{0.3, 0.45}, {0.48, 0.3}, {0.62, 0.5}, {0.75, 0.33}, {0.42, 0.62}, {0.2, 0.65}, {0.82, 0.62}};
    for (const auto& s : seeds) {
        c.save();
        // Moving the origin to the seed before turning makes it turn about its own centre; turning
        // first would swing it around the old origin. The save and restore keep these moves from
        // adding up from seed to seed.
        c.translate(x + w * s[0], y + h * s[1]);
        c.rotate(s[0] * 2.0);
        c.ellipse(0, 0, std::max(1.2, w * 0.028), std::max(0.8, h * 0.045));
        c.fill(P::sesame);
        c.restore();
    }
}

void DrawKit::bunBottom(Canvas& c, double x, double y, double w, double h) {
    // The inset of 1 on each side leaves room for the half of the outline that falls outside the
    // path.
    c.roundRect(x + 1, y + 1, w - 2, h - 2, h * 0.45);
    c.fillVertical(P::bun, P::bunDark, y, y + h, true);
    c.stroke(P::outline, line(h));
    // The cut face on top.
    c.roundRect(x + w * 0.06, y + 2, w * 0.88, h * 0.32, h * 0.16);
    c.fill(Colour::hex(0xf7d9a0));
}

// The two donenesses are independent, so a half-grilled patty can show a different state on each
// side. The body spans 0.18h to 0.98h and the face ends near 0.68h, which leaves about 0.3h of the
// body visible as the rim. grillMarks has no effect on a raw top.
void DrawKit::patty(Canvas& c, double x, double y, double w, double h, Doneness top, Doneness rim, bool grillMarks) {
    const double lw = line(h);
    // Rim (the side below) as the whole body, then the top face over it.
    c.roundRect(x + 1, y + h * 0.18, w - 2, h * 0.8, h * 0.38);
    c.fillOutlined(meatSide(rim), P::outline, lw);
    c.roundRect(x + 1, y + 1, w - 2, h * 0.68, h * 0.34);
    c.fillOutlined(meatColour(top), P::outline, lw);
    cairo_t* cr = c.cr();
    if (top == Doneness::Raw) {
        // Marbling: a raw patty is speckled with fat.
        const double dots[][2] = {{0.2, 0.25}, {0.35, 0.45}, {0.52, 0.22}, {0.66, 0.42}, {0.8, 0.28}, {0.45, 0.32}, {0.28, 0.5}};
        for (const auto& d : dots) {
            c.circle(x + w * d[0], y + h * d[1], std::max(1.0, h * 0.05));
            c.fill(Colour::hex(0xfbd3d8));
        }
    } else {
        if (grillMarks) {
            for (int i = 0; i < 4; ++i) {
                // Bars are centred at 0.2w, 0.4w, 0.6w and 0.8w, each leaning to the right as it
                // rises.
                const double mx = x + w * (0.2 + i * 0.2);
                c.line(mx - w * 0.07, y + h * 0.55, mx + w * 0.07, y + h * 0.12,
                       top == Doneness::Burnt ? Colour::hex(0x000000) : P::doneMeatDark.shade(-0.3), std::max(1.5, h * 0.07));
            }
        }
        if (top == Doneness::Burnt) {
            // Charred through: cracks glowing with embers, grey ash on the crust.
            c.save();
            cairo_new_path(cr);
            cairo_move_to(cr, x + w * 0.1, y + h * 0.38);
            cairo_line_to(cr, x + w * 0.26, y + h * 0.22);
            cairo_line_to(cr, x + w * 0.4, y + h * 0.42);
            // A second move_to begins a separate crack within the same path, so one stroke call
            // paints both.
            cairo_move_to(cr, x + w * 0.58, y + h * 0.18);
            cairo_line_to(cr, x + w * 0.72, y + h * 0.4);
            cairo_line_to(cr, x + w * 0.9, y + h * 0.28);
            // The wide orange stroke keeps the path so that the thin yellow one can run along its
            // middle. At h = 40 they are 2.4 and 0.8 wide, which leaves 0.8 of orange on each
            // side.
            c.stroke(Colour::hex(0xff5a1f), std::max(1.4, h * 0.06), true);
            c.stroke(Colour::hex(0xffd040), std::max(0.6, h * 0.02));
            c.restore();
            const double ash[][2] = {{0.18, 0.5}, {0.47, 0.14}, {0.8, 0.5}, {0.62, 0.5}, {0.33, 0.12}};
            for (const auto& a : ash) {
                c.ellipse(x + w * a[0], y + h * a[1], w * 0.035, h * 0.05);
                c.fill(Colour::hex(0x8a8580, 0.85));
            }
        } else {
            c.ellipse(x + w * 0.3, y + h * 0.2, w * 0.12, h * 0.06);
            c.fill(P::white.withAlpha(0.25));
        }
    }
    // Tested apart from the top face, so the glow also shows beneath a raw or done top.
    if (rim == Doneness::Burnt) {
        // A burnt underside glows red at its edge.
        c.roundRect(x + 3, y + h * 0.82, w - 6, h * 0.12, h * 0.06);
        c.fill(Colour::hex(0xd8401a, 0.8));
    }
}

// The leaf is one closed outline: the frilly upper edge runs left to right, then the lower edge
// runs back right to left. Both runs in the same direction would make the outline cross itself.
void DrawKit::lettuce(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    const int waves = 7;
    cairo_move_to(cr, x + 1, y + h * 0.55);
    for (int i = 0; i < waves; ++i) {
        // The product with i is already a double when it is divided, so nothing is truncated;
        // writing (i / waves) instead would give 0 for each hump.
        const double x0 = x + 1 + (w - 2) * i / waves, x1 = x + 1 + (w - 2) * (i + 1) / waves;
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + h * 0.05, x0 + (x1 - x0) * 0.7, y + h * 0.05, x1, y + h * 0.45);
    }
    for (int i = waves; i > 0; --i) {
        // On the way back x0 is the right end and x1 the left, so x0 - x1 is positive and the
        // control points step leftward from x0.
        const double x0 = x + 1 + (w - 2) * i / waves, x1 = x + 1 + (w - 2) * (i - 1) / waves;
        cairo_curve_to(cr, x0 - (x0 - x1) * 0.3, y + h * 1.0, x0 - (x0 - x1) * 0.7, y + h * 1.0, x1, y + h * 0.62);
    }
    cairo_close_path(cr);
    c.fillOutlined(P::lettuce, P::lettuceDark.shade(-0.3), line(h));
    for (int i = 1; i < waves; ++i) {
        const double vx = x + (w - 2) * i / waves;
        c.line(vx, y + h * 0.35, vx + 2, y + h * 0.75, P::lettuce.shade(0.4), 1.2);
    }
}

void DrawKit::cheese(Canvas& c, double x, double y, double w, double h) {
    // A square slice seen from the side: a flat band with corners drooping down.
    c.polygon({x + 2, y + h * 0.2, x + w - 2, y + h * 0.2, x + w - 3, y + h * 0.55, x + w * 0.85, y + h * 0.95,
               x + w * 0.72, y + h * 0.55, x + w * 0.3, y + h * 0.55, x + w * 0.16, y + h * 0.95, x + 3, y + h * 0.55});
    c.fillOutlined(P::cheese, P::outline, line(h));
    c.rect(x + 4, y + h * 0.22, w - 8, h * 0.12);
    c.fill(P::cheese.shade(0.45));
    c.circle(x + w * 0.45, y + h * 0.42, h * 0.07);
    c.fill(P::cheese.shade(-0.15));
}

void DrawKit::tomatoSlices(Canvas& c, double x, double y, double w, double h, int slices) {
    // The 0.6 spare steps make the row fit the box. With w = 36 and 3 slices the step is 10, the
    // centres are at 8, 18 and 28 and rx is 7.8, so the row runs from 0.2 to 35.8. Slices are
    // wider than the step, so each one overlaps the one before it.
    const double step = w / (slices + 0.6);
    for (int i = 0; i < slices; ++i) {
        const double cx = x + step * (i + 0.8);
        // Odd slices sit 0.1h lower than even ones; with ry at 0.42h the row spans 0.04h to 0.98h.
        const double cy = y + h * (i % 2 ? 0.56 : 0.46);
        const double rx = step * 0.78, ry = h * 0.42;
        c.ellipse(cx, cy, rx, ry);
        c.fillOutlined(P::tomato, P::redDark.shade(-0.3), line(h));
        c.ellipse(cx, cy, rx * 0.72, ry * 0.68);
        c.fill(Colour::hex(0xf57a5e));
        for (int s = 0; s < 3; ++s) {
            // Angles of 0.4, 2.5 and 4.6 radians put the seeds about a third of a turn apart.
            // Scaling cosine by rx and sine by ry keeps them inside the flattened slice.
            const double a = s * 2.1 + 0.4;
            c.ellipse(cx + std::cos(a) * rx * 0.38, cy + std::sin(a) * ry * 0.38, rx * 0.14, ry * 0.14);
            c.fill(Colour::hex(0xfff0b0));
        }
    }
}

// Recipe 2 adds lettuce, 3 adds cheese, and 4 adds lettuce and a second patty, with thinner
// patties and a lower top bun to make room. Any other value draws the plain burger.
void DrawKit::burger(Canvas& c, double x, double y, double w, double h, int recipe) {
    // Each layer has a band of its own, as the stack is seen from the side, so what sets the
    // recipes apart shows even at the order bubble's size: a green leaf sticking out past the
    // bun, a yellow slice with its corners hanging down, a second patty. Heights are in 36ths
    // of the box; a plain burger is the shortest.
    const double u = h / 36.0;
    const bool two = recipe == 4;
    const double bottomH = 7 * u, pattyH = (two ? 7 : 9) * u, topH = (two ? 10 : 14) * u;
    const double leafH = 6 * u, sliceH = 5 * u;
    // The total has to count the same layers that are drawn below, or the stack is no longer
    // centred. A plain burger is 7 + 9 + 14 = 30 units, so its base is at (36 + 30) / 2 = 33
    // units, with 3 units free above and below.
    double total = bottomH + pattyH + topH;
    if (recipe == 2 || recipe == 4) total += leafH;
    if (recipe == 3) total += sliceH;
    if (two) total += pattyH;
    const double bw = w * 0.86, bx = x + (w - bw) / 2;
    const double pw = w * 0.94, px = x + (w - pw) / 2;
    double top = y + (h + total) / 2;  // bottom edge of the next layer, walking up
    // Moves `top` up by one layer and returns that layer's upper edge. It must be called once per
    // layer, from the bottom up, because each call starts where the last one ended.
    auto band = [&](double height) {
        top -= height;
        return top;
    };
    bunBottom(c, bx, band(bottomH), bw, bottomH);
    patty(c, px, band(pattyH), pw, pattyH, Doneness::Done, Doneness::Done, false);
    if (recipe == 2 || recipe == 4) {
        const double ly = band(leafH);
        // The leaf is taller than its band, reaching 1 unit above it and 1.5 below, so its frills
        // overlap the patty beneath and tuck under the layer painted next. It takes the full width
        // w, while the bun has only 0.86w.
        lettuce(c, x, ly - u, w, leafH + 2.5 * u);
    }
    if (recipe == 3) {
        const double cy = band(sliceH);
        // A square slice: a flat band with two corners hanging down over the patty's rim.
        const double lw = line(h);
        // The corners hang 5 units below the band, so the slice must be painted after the patty
        // they cover.
        c.polygon({x + 0.5, cy, x + w - 0.5, cy, x + w - 0.5, cy + sliceH, x + w * 0.86, cy + sliceH + 5 * u,
                   x + w * 0.7, cy + sliceH, x + w * 0.32, cy + sliceH, x + w * 0.16, cy + sliceH + 5 * u,
                   x + 0.5, cy + sliceH});
        c.fillOutlined(P::cheese, P::outline, lw * 0.8);
        c.rect(x + 2, cy + sliceH * 0.2, w - 4, sliceH * 0.3);
        c.fill(P::cheese.shade(0.45));
    }
    if (two) patty(c, px, band(pattyH), pw, pattyH, Doneness::Done, Doneness::Done, false);
    // The dome starts 1 unit above its band and is 1 unit taller, so its base still lands on the
    // band's lower edge.
    bunTop(c, bx, band(topH) - u, bw, topH + u);
}

void DrawKit::hotDogBun(Canvas& c, double x, double y, double w, double h) {
    // The bun split open: a back half and a front half around the sausage's place.
    c.roundRect(x + 1, y + h * 0.15, w - 2, h * 0.6, h * 0.3);
    c.fillOutlined(P::bunDark, P::outline, line(h));
    c.roundRect(x + w * 0.05, y + h * 0.25, w * 0.9, h * 0.25, h * 0.12);
    c.fill(Colour::hex(0xf7d9a0));
    // The front half starts at 0.45h and covers the lower part of the back half, which ends at
    // 0.75h, and the lower edge of the cut face, which ends at 0.5h. That overlap is what makes
    // the bun look split.
    c.roundRect(x + 1, y + h * 0.45, w - 2, h * 0.53, h * 0.26);
    c.fillVertical(P::bun.shade(0.15), P::bunDark, y + h * 0.45, y + h, true);
    c.stroke(P::outline, line(h));
    c.ellipse(x + w * 0.3, y + h * 0.6, w * 0.12, h * 0.06);
    c.fill(P::white.withAlpha(0.35));
}

// `shine` is meant to run from 0 to 1 and is not clamped. Only a cooked sausage gets the short
// dark marks.
void DrawKit::sausage(Canvas& c, double x, double y, double w, double h, double shine, bool cooked) {
    const Colour body = cooked ? P::sausage : Colour::hex(0xe89a86);
    // The radius is half of the inset height h - 2, which makes both ends full half circles.
    c.roundRect(x + 1, y + 1, w - 2, h - 2, h / 2 - 1);
    c.fillVertical(body.shade(0.15), body.shade(-0.2), y, y + h, true);
    c.stroke(P::sausageDark.shade(-0.3), line(h));
    // A highlight that moves along the sausage as it rolls.
    const double sx = x + w * (0.15 + 0.7 * shine);
    c.roundRect(sx - w * 0.1, y + h * 0.2, w * 0.2, h * 0.2, h * 0.1);
    c.fill(P::white.withAlpha(0.55));
    if (cooked) {
        for (int i = 0; i < 3; ++i) {
            const double mx = x + w * (0.3 + 0.2 * i);
            c.line(mx, y + h * 0.55, mx + w * 0.05, y + h * 0.8, P::sausageDark, 1.4);
        }
    }
}

// The line starts at mid height, then odd points go up to 0.15h and even ones down to 0.85h. It is
// stroked twice, dark and wide first, then mustard and narrower: at h = 20 the widths are 9 and 6,
// which leaves a dark border of 1.5 on each side.
void DrawKit::mustardZigzag(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    const int n = 7;
    cairo_move_to(cr, x + w * 0.08, y + h * 0.5);
    for (int i = 1; i <= n; ++i)
        cairo_line_to(cr, x + w * (0.08 + 0.84 * i / n), y + h * (i % 2 ? 0.15 : 0.85));
    c.stroke(P::outline, std::max(3.0, h * 0.45), true);
    c.stroke(P::mustard, std::max(1.8, h * 0.3));
}

// The toppings are independent flags and may be combined. They are painted in a fixed order over
// the sausage, with the mustard last so that nothing covers it.
void DrawKit::hotDog(Canvas& c, double x, double y, double w, double h, HotDogToppings t) {
    // The bun and its sausage fill the lower part of the box; a leaf or tomato slices stand up
    // out of the bun above it, so the three kinds differ in outline as well as in colour.
    const double bunTopY = y + h * 0.36;
    // The bun gets the remaining 0.64h, so its lower edge matches that of the box.
    hotDogBun(c, x, bunTopY, w, h - (bunTopY - y));
    sausage(c, x + w * 0.01, bunTopY + h * 0.02, w * 0.98, h * 0.28, 0.3, true);
    if (t.lettuce) {
        // A frilly leaf rising well out of the bun.
        cairo_t* cr = c.cr();
        const double base = bunTopY + h * 0.2, crest = y + h * 0.04;
        const int frills = 6;
        cairo_new_path(cr);
        cairo_move_to(cr, x + w * 0.06, base);
        for (int i = 0; i < frills; ++i) {
            const double x0 = x + w * (0.06 + 0.88 * i / frills), x1 = x + w * (0.06 + 0.88 * (i + 1) / frills);
            // Both control points stand at the crest directly above the ends of the frill, so it
            // rises steeply and rounds over. The curve does not reach the crest: it peaks near
            // 0.16h, although the crest is at 0.04h.
            cairo_curve_to(cr, x0, crest, x1, crest, x1, base - h * 0.06);
        }
        cairo_line_to(cr, x + w * 0.94, base);
        cairo_close_path(cr);
        c.fillOutlined(P::lettuce, P::lettuceDark.shade(-0.3), line(h));
        for (int i = 1; i < frills; ++i) {
            const double vx = x + w * (0.06 + 0.88 * i / frills);
            c.line(vx, base - h * 0.04, vx, crest + h * 0.12, P::lettuceDark, 1.0);
        }
    }
    if (t.tomato) {
        // Round slices standing up in a row, each with its pale flesh and seeds.
        const int slices = 3;
        // The radius depends on h alone while the spacing is 0.28w, so the slices overlap once
        // 0.4h exceeds 0.28w. They span 0.05h to 0.45h, ending over the top of the sausage.
        const double r = h * 0.2;
        for (int i = 0; i < slices; ++i) {
            const double cx = x + w * (0.22 + 0.28 * i), cy = y + h * 0.05 + r;
            c.circle(cx, cy, r);
            c.fillOutlined(P::tomato, P::redDark.shade(-0.3), line(h));
            c.circle(cx, cy, r * 0.62);
            c.fill(Colour::hex(0xff9a7e));
            for (int s = 0; s < 3; ++s) {
                const double a = s * 2.1 + 0.4;
                c.circle(cx + std::cos(a) * r * 0.32, cy + std::sin(a) * r * 0.32, std::max(0.9, r * 0.16));
                c.fill(Colour::hex(0xfff0b0));
            }
        }
    }
    if (t.mustard) mustardZigzag(c, x + w * 0.12, bunTopY + h * 0.04, w * 0.76, h * 0.16);
}

// Tilt and length come from small remainder patterns of i instead of random numbers, so the heap
// looks uneven but is the same on each drawing.
void DrawKit::friesHeap(Canvas& c, double x, double y, double w, double h, bool fried) {
    const Colour stick = fried ? P::fries : P::friesRaw;
    const Colour edge = fried ? Colour::hex(0xc98a16) : Colour::hex(0xc9b27a);
    const int n = 11;
    for (int i = 0; i < n; ++i) {
        const double fx = x + w * (0.08 + 0.84 * i / (n - 1));
        // The remainder runs 0, 2, 4, 1, 3 and repeats, giving tilts from -0.18 to 0.18 radians.
        const double tilt = ((i * 7) % 5 - 2) * 0.09;
        // The lengths cycle through 0.75h, 0.95h, about 0.88h and about 0.82h.
        const double len = h * (0.75 + 0.2 * ((i * 3) % 4) / 3.0);
        c.save();
        c.translate(fx, y + h);
        c.rotate(tilt);
        // The stick is drawn upward from the moved origin, so it turns about its foot and the feet
        // stay in line at the bottom.
        c.rect(-w * 0.035, -len, w * 0.07, len);
        c.fillOutlined(stick, edge, 1.2);
        c.restore();
    }
}

void DrawKit::friesBox(Canvas& c, double x, double y, double w, double h, bool filled) {
    // The heap is painted first so that the front of the box hides its feet: they stand at 0.55h,
    // while the front's curved upper edge dips only to about 0.43h.
    if (filled) friesHeap(c, x + w * 0.1, y, w * 0.8, h * 0.55, true);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.06, y + h * 0.35);
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.45, x + w * 0.7, y + h * 0.45, x + w * 0.94, y + h * 0.35);
    cairo_line_to(cr, x + w * 0.82, y + h - 2);
    cairo_line_to(cr, x + w * 0.18, y + h - 2);
    cairo_close_path(cr);
    c.fillVertical(P::red.shade(0.1), P::redDark, y + h * 0.35, y + h, true);
    c.stroke(P::outline, line(h));
    // The box's badge: a yellow star.
    star(c, x + w / 2, y + h * 0.66, w * 0.14, P::yellow);
}

// A null `drink` leaves out the drink's surface. With a lid the cup starts lower, at 0.12h instead
// of 0.04h, to make room for the lid and the straw, which rises to the top of the box.
void DrawKit::paperCup(Canvas& c, double x, double y, double w, double h, const Colour* drink, bool lid) {
    const double top = y + (lid ? h * 0.12 : h * 0.04);
    c.polygon({x + w * 0.06, top, x + w * 0.94, top, x + w * 0.8, y + h - 1.5, x + w * 0.2, y + h - 1.5});
    c.fillOutlined(P::white, P::outline, line(h));
    // Band around the cup.
    c.polygon({x + w * 0.13, top + h * 0.3, x + w * 0.87, top + h * 0.3, x + w * 0.83, top + h * 0.55,
               x + w * 0.17, top + h * 0.55});
    c.fill(P::teal);
    if (drink) {
        c.ellipse(x + w / 2, top + 1, w * 0.42, h * 0.05);
        c.fillOutlined(*drink, P::outline, 1.2);
    }
    // Painted after the drink so that the lid covers its surface.
    if (lid) {
        c.roundRect(x + w * 0.02, y + h * 0.06, w * 0.96, h * 0.1, h * 0.04);
        c.fillOutlined(P::steel.shade(0.5), P::outline, line(h) * 0.8);
        c.line(x + w * 0.6, y + h * 0.1, x + w * 0.72, y, P::red, std::max(2.0, w * 0.07));
    }
}

// A content of 0 or less is an empty mug and 1 is coffee; greater values get foam, and exactly 2
// adds a brown spot on it. Filled mugs also steam.
void DrawKit::mug(Canvas& c, double x, double y, double w, double h, int content) {
    const double bodyW = w * 0.74;
    cairo_t* cr = c.cr();
    // Handle.
    cairo_new_path(cr);
    // With y pointing down, -M_PI / 2 to M_PI / 2 runs from the top through the right side to the
    // bottom. Its ends lie 1.5 units inside the body's right edge, so the body must be painted
    // afterwards to cover them.
    cairo_arc(cr, x + bodyW, y + h * 0.5, h * 0.22, -M_PI / 2, M_PI / 2);
    // The dark stroke keeps the path for the narrower white one, whose width of 0.09h leaves a
    // 0.035h outline on each side of the handle.
    c.stroke(P::outline, h * 0.16, true);
    c.stroke(P::white, h * 0.09);
    c.roundRect(x + 1.5, y + h * 0.12, bodyW, h * 0.84, h * 0.14);
    c.fillOutlined(P::white, P::outline, line(h));
    c.rect(x + 3, y + h * 0.6, bodyW - 3, h * 0.12);
    c.fill(P::red);
    if (content > 0) {
        c.ellipse(x + 1.5 + bodyW / 2, y + h * 0.18, bodyW * 0.44, h * 0.08);
        c.fill(content == 1 ? P::coffee : P::milkFoam);
        if (content == 2) {
            c.ellipse(x + 1.5 + bodyW / 2, y + h * 0.18, bodyW * 0.16, h * 0.04);
            c.fill(Colour::hex(0xc9935f));
        }
        // Steam.
        for (int i = 0; i < 2; ++i) {
            const double sx = x + bodyW * (0.35 + 0.3 * i);
            cairo_new_path(cr);
            cairo_move_to(cr, sx, y + h * 0.1);
            cairo_curve_to(cr, sx - 3, y + h * 0.05, sx + 3, y + h * 0.02, sx, y);
            c.stroke(Colour::hex(0xb0b0b0, 0.8), 1.3);
        }
    } else {
        c.ellipse(x + 1.5 + bodyW / 2, y + h * 0.18, bodyW * 0.44, h * 0.08);
        c.fill(Colour::hex(0xe6e6e6));
    }
}

void DrawKit::cakeSlice(Canvas& c, double x, double y, double w, double h) {
    // A wedge: side face with layers, top face in cream, a strawberry on top.
    c.polygon({x + w * 0.05, y + h * 0.45, x + w * 0.95, y + h * 0.3, x + w * 0.95, y + h * 0.92, x + w * 0.05, y + h * 0.98});
    c.fillOutlined(Colour::hex(0xfbe7c6), P::outline, line(h));
    c.polygon({x + w * 0.06, y + h * 0.66, x + w * 0.94, y + h * 0.58, x + w * 0.94, y + h * 0.66, x + w * 0.06, y + h * 0.74});
    c.fill(Colour::hex(0xf06a8a));
    // The top face shares the corners (0.05w, 0.45h) and (0.95w, 0.3h) with the side face; move
    // them in both polygons, or a gap opens between the faces.
    c.polygon({x + w * 0.05, y + h * 0.45, x + w * 0.55, y + h * 0.22, x + w * 0.95, y + h * 0.3});
    c.fillOutlined(P::white, P::outline, line(h));
    c.ellipse(x + w * 0.55, y + h * 0.2, w * 0.12, h * 0.14);
    c.fillOutlined(P::red, P::outline, 1.2);
    c.polygon({x + w * 0.5, y + h * 0.08, x + w * 0.6, y + h * 0.08, x + w * 0.55, y + h * 0.13});
    c.fill(P::green);
}

void DrawKit::iceCream(Canvas& c, double x, double y, double w, double h) {
    c.polygon({x + w * 0.28, y + h * 0.45, x + w * 0.72, y + h * 0.45, x + w * 0.5, y + h - 1.5});
    c.fillOutlined(Colour::hex(0xe3a659), P::outline, line(h));
    for (int i = 0; i < 3; ++i)
        c.line(x + w * (0.34 + 0.1 * i), y + h * 0.48, x + w * (0.47 + 0.05 * i), y + h * 0.8, Colour::hex(0xb9772f), 1.0);
    c.circle(x + w * 0.38, y + h * 0.36, w * 0.2);
    c.fillOutlined(Colour::hex(0xf7b6cf), P::outline, line(h));
    c.circle(x + w * 0.62, y + h * 0.36, w * 0.2);
    c.fillOutlined(Colour::hex(0xfff2c9), P::outline, line(h));
    // The upper scoop comes after the two lower ones so that it rests over both. The scoop radii
    // follow w but their heights follow h, so a change in the box's proportions changes how far
    // they overlap.
    c.circle(x + w * 0.5, y + h * 0.2, w * 0.19);
    c.fillOutlined(Colour::hex(0x8a5a3c), P::outline, line(h));
    c.circle(x + w * 0.5, y + h * 0.06, w * 0.06);
    c.fillOutlined(P::red, P::outline, 1.0);
}

void DrawKit::pudding(Canvas& c, double x, double y, double w, double h) {
    c.ellipse(x + w / 2, y + h * 0.86, w * 0.46, h * 0.11);
    c.fillOutlined(P::white, P::outline, line(h));
    c.polygon({x + w * 0.2, y + h * 0.3, x + w * 0.8, y + h * 0.3, x + w * 0.9, y + h * 0.84, x + w * 0.1, y + h * 0.84});
    c.fillOutlined(Colour::hex(0xf2c14e), P::outline, line(h));
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.2, y + h * 0.3);
    cairo_line_to(cr, x + w * 0.8, y + h * 0.3);
    // The sauce follows the slanted side of the pudding. At 0.48h the side is a third of the way
    // down, (0.48 - 0.30) / 0.54, so it has moved out by 0.1w / 3 to about 0.83w.
    cairo_line_to(cr, x + w * 0.83, y + h * 0.48);
    cairo_curve_to(cr, x + w * 0.72, y + h * 0.56, x + w * 0.66, y + h * 0.4, x + w * 0.56, y + h * 0.5);
    cairo_curve_to(cr, x + w * 0.46, y + h * 0.6, x + w * 0.36, y + h * 0.42, x + w * 0.18, y + h * 0.48);
    cairo_close_path(cr);
    c.fill(Colour::hex(0x6b3a1f), true);
    c.stroke(P::outline, line(h));
    c.ellipse(x + w / 2, y + h * 0.3, w * 0.3, h * 0.06);
    c.fill(Colour::hex(0x8a4f2b));
    c.circle(x + w * 0.5, y + h * 0.16, w * 0.09);
    c.fillOutlined(P::red, P::outline, 1.0);
}

void DrawKit::plate(Canvas& c, double cx, double cy, double rx, double ry) {
    // The steel ellipse lies a quarter of ry lower, so only a crescent of it shows below the white
    // one, as the plate's thickness. The whole plate therefore reaches 1.25 ry below cy, plus its
    // outline.
    c.ellipse(cx, cy + ry * 0.25, rx, ry);
    c.fillOutlined(P::steel, P::outline, 2.0);
    c.ellipse(cx, cy, rx, ry);
    c.fillOutlined(P::white, P::outline, 2.0);
    c.ellipse(cx, cy, rx * 0.7, ry * 0.62);
    c.stroke(Colour::hex(0xd6dde4), 1.6);
}

void DrawKit::coin(Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    // The outline is centred on the radius, so the coin is a little larger than r: at r = 20 the
    // stroke is 3.2 wide and reaches 21.6.
    c.fillOutlined(P::gold, Colour::hex(0x9a6b00), std::max(1.2, r * 0.16));
    c.circle(cx, cy, r * 0.62);
    c.stroke(Colour::hex(0xd9a000), std::max(1.0, r * 0.1));
    c.ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.22, r * 0.14);
    c.fill(P::white.withAlpha(0.6));
}

void DrawKit::heart(Canvas& c, double cx, double cy, double size, const Colour& fill) {
    cairo_t* cr = c.cr();
    const double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    // The left half goes from the bottom tip up to the notch at 0.45s above the centre; the next
    // curve mirrors it back to the tip. Change the control points of both together to keep the
    // heart symmetric.
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
    c.fillOutlined(fill, P::outline, std::max(1.5, size * 0.07));
    c.ellipse(cx - s * 0.45, cy - s * 0.3, s * 0.2, s * 0.14);
    c.fill(P::white.withAlpha(0.6));
}

void DrawKit::star(Canvas& c, double cx, double cy, double r, const Colour& fill) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it.
        // Starting at -M_PI / 2 puts the first point straight up, because y runs down.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    c.fillOutlined(fill, P::outline, std::max(1.0, r * 0.15));
}

void DrawKit::selectionRing(Canvas& c, bool roundShape) {
    const double w = c.width(), h = c.height();
    for (int pass = 0; pass < 3; ++pass) {
        // The insets are 2.5, 3.7 and 4.9. The first stroke is 5 wide, so the glow reaches exactly
        // to the edge of the canvas; a smaller inset would cut it off.
        const double inset = 2.5 + pass * 1.2;
        if (roundShape) c.ellipse(w / 2, h / 2, w / 2 - inset, h / 2 - inset);
        else c.roundRect(inset, inset, w - 2 * inset, h - 2 * inset, std::min(w, h) * 0.22);
        const Colour glow[] = {P::highlight.withAlpha(0.35), P::highlight, Colour::hex(0xffffff, 0.9)};
        c.stroke(glow[pass], pass == 0 ? 5.0 : (pass == 1 ? 3.0 : 1.0));
    }
}

namespace {

constexpr double kOutlineDash = 4.0, kOutlineGap = 3.0;
const Colour kOutlineDark = Colour::hex(0x111111);

}  // namespace

void DrawKit::selectionOutline(Canvas& c, bool roundShape) {
    const double w = c.width(), h = c.height();
    // On the ring's bright middle line.
    const double inset = 3.7;
    const auto path = [&] {
        if (roundShape) c.ellipse(w / 2, h / 2, w / 2 - inset, h / 2 - inset);
        else c.roundRect(inset, inset, w - 2 * inset, h - 2 * inset, std::min(w, h) * 0.22);
    };
    cairo_t* cr = c.cr();
    path();
    // The dark line is 3.4 wide and the dashes 1.6, so 0.9 of dark stays on each side and the
    // outline reads on light and dark backgrounds alike.
    c.stroke(kOutlineDark, 3.4);
    const double dashes[] = {kOutlineDash, kOutlineGap};
    cairo_set_dash(cr, dashes, 2, 0);
    // Butt caps keep the dashes at their set length. Round caps would add 0.8 at both ends and
    // shrink the 3 unit gaps to 1.4.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    path();
    c.stroke(P::white, 1.6);
    // The context is left with round caps and no dashes, whatever the caller had set before.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Outlines the joined shape of several parts. Each part must only set the current path, without
// painting, and must give the same path on each call, because it runs four times: once to stroke
// and once to clear, for both bands. With no parts nothing is drawn.
void DrawKit::outlineAround(Canvas& c, const std::vector<std::function<void()>>& parts, double reach) {
    cairo_t* cr = c.cr();
    const double dashes[] = {kOutlineDash, kOutlineGap};
    const struct {
        Colour colour;
        double width;
        bool dashed;
    } bands[] = {{kOutlineDark, 2 * reach, false}, {P::white, 2 * reach * 0.55, true}};
    for (const auto& band : bands) {
        // Each band is built in a group of its own, so the clearing below erases only the band and
        // not the picture already on the canvas.
        cairo_push_group(cr);
        if (band.dashed) {
            cairo_set_dash(cr, dashes, 2, 0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        }
        for (const auto& part : parts) {
            part();
            c.stroke(band.colour, band.width);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // All parts are cleared only after all are stroked. This also removes the lines where one
        // part crosses another, so just the outer contour of the whole remains.
        for (const auto& part : parts) {
            part();
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
}

// The states differ in shape (circle, square, triangle), in lightness and in the sign inside, so
// the mark does not depend on colour.
void DrawKit::donenessMark(Canvas& c, double cx, double cy, double size, Doneness d) {
    cairo_t* cr = c.cr();
    const double r = size / 2 - 1.6;  // the white rim takes the rest
    const double edge = std::max(1.2, size * 0.07);
    // Only sets the path, so that the three paint calls can share it.
    const auto shape = [&] {
        switch (d) {
        case Doneness::Raw: c.circle(cx, cy, r); break;
        case Doneness::Done: c.roundRect(cx - r * 0.88, cy - r * 0.88, r * 1.76, r * 1.76, r * 0.12); break;
        case Doneness::Burnt: c.polygon({cx, cy - r, cx + r, cy + r * 0.78, cx - r, cy + r * 0.78}); break;
        }
    };
    // Light, middle and dark in grey.
    const Colour fills[] = {P::white, Colour::hex(0x2a7d35), Colour::hex(0x161616)};
    // The table is indexed by the enumerator's value, so its order must match that of Doneness.
    const Colour fill = fills[static_cast<int>(d)];
    shape();
    // The order matters: the fill covers the inner half of the white stroke, and the dark edge
    // then covers all but the outermost 1.6 of the rest. At size 32 the edge is 2.24 wide and the
    // white 5.44, so 2.72 - 1.12 = 1.6 stays white.
    c.stroke(P::white, 3.2 + edge, true);
    c.fill(fill, true);
    c.stroke(kOutlineDark, edge);
    switch (d) {
    case Doneness::Raw: {
        // A clock: not yet.
        const double hand = std::max(1.4, r * 0.22);
        c.line(cx, cy, cx, cy - r * 0.62, kOutlineDark, hand);
        c.line(cx, cy, cx + r * 0.45, cy, kOutlineDark, hand);
        c.circle(cx, cy, hand * 0.8);
        c.fill(kOutlineDark);
        break;
    }
    case Doneness::Done:
        // A tick: ready.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.5, cy + r * 0.02);
        cairo_line_to(cr, cx - r * 0.12, cy + r * 0.42);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.4);
        c.stroke(P::white, r * 0.28);
        break;
    case Doneness::Burnt:
        // A flame: too long on the heat.
        c.save();
        // The triangle is widest near its base, so the flame is moved down and shrunk to fit. It
        // then spans from 0.33r above the centre to about 0.54r below it, clear of the base at
        // 0.78r.
        c.translate(cx, cy + r * 0.18);
        c.scale(0.85, 0.85);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -r * 0.6);
        cairo_curve_to(cr, r * 0.42, -r * 0.2, r * 0.38, r * 0.42, 0, r * 0.42);
        cairo_curve_to(cr, -r * 0.38, r * 0.42, -r * 0.42, -r * 0.08, -r * 0.12, -r * 0.3);
        cairo_curve_to(cr, -r * 0.08, -r * 0.1, r * 0.02, -r * 0.38, 0, -r * 0.6);
        cairo_close_path(cr);
        c.fill(P::white);
        c.restore();
        break;
    }
}

// With a tail the body gives up 12 units at the bottom. The tail's measures are mostly fixed
// units, not fractions of h, so the bubble must be well over that height. The fill should be
// opaque, since tail, body and patch overlap and would show through one another.
void DrawKit::bubble(Canvas& c, double x, double y, double w, double h, const Colour& fill, bool tail) {
    const double lw = 2.4;
    if (tail) {
        // The two upper corners, 14 and 16 units above the box's bottom, lie within the body,
        // whose lower edge is 13.2 above it; the body painted next hides them.
        c.polygon({x + w * 0.62, y + h - 14, x + w * 0.9, y + h - 1.5, x + w * 0.78, y + h - 16});
        c.fillOutlined(fill, P::outline, lw);
    }
    c.roundRect(x + lw / 2, y + lw / 2, w - lw, h - (tail ? 12 : 0) - lw, std::min(w, h) * 0.25);
    c.fillOutlined(fill, P::outline, lw);
    if (tail) {
        // Hide the outline where the tail joins.
        c.polygon({x + w * 0.64, y + h - 15.5, x + w * 0.77, y + h - 17.5, x + w * 0.8, y + h - 13, x + w * 0.68, y + h - 12});
        c.fill(fill);
    }
}

// The box must be more than 12 wide and 7 high, or the inset shapes get negative sizes.
void DrawKit::buttonFace(Canvas& c, double x, double y, double w, double h, const Colour& face) {
    const double r = std::min(w, h) * 0.3;
    // The darker base ends 1.5 units above the box's bottom and the face 5.5 above it, so a 4 unit
    // strip of the base stays visible as the button's thickness.
    c.roundRect(x + 1.5, y + 4, w - 3, h - 5.5, r);
    c.fillOutlined(face.shade(-0.35), P::outline, 2.4);
    c.roundRect(x + 1.5, y + 1.5, w - 3, h - 7, r);
    c.fillVertical(face.shade(0.2), face, y, y + h - 6, true);
    c.stroke(P::outline, 2.4);
    c.roundRect(x + 6, y + 4, w - 12, (h - 7) * 0.32, r * 0.6);
    c.fill(P::white.withAlpha(0.3));
}

}  // namespace gvart
